#include "ui/bots_counter.h"

#include <fmt/format.h>

#include "bots/bots_manager.h"
#include "core/game_manager.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void BotsCounter::Start() {
  HidePop();
}

// Read after every update of the frame, so that a bot that dropped out this frame is counted.
void BotsCounter::LateUpdate() {
  const GameManager* game = GameManager::Instance.get();
  const BotsManager* bots = BotsManager::Instance.get();
  const bool inRound = game && bots && GameManager::InPlay(game->State());
  if (counter && counter->activeSelf() != inRound) counter->SetActive(inRound);
  if (!inRound) {
    shownLeft_ = -1;
    return;
  }
  const int left = bots->BotsLeft();
  if (left == shownLeft_) return;
  // The count rises while bots spawn; only a drop is one of them gone.
  const bool dropped = shownLeft_ > left;
  shownLeft_ = left;
  if (label) label->text = fmt::format("{} left", left);
  if (!dropped || !pop) return;
  pop->gameObject().SetActive(true);
  Transform& t = pop->transform();
  Tween::KillTweensOf(t);
  t.SetLocalScale(Vector3::one() * 0.5f);
  Tween::Scale(t, 1, 0.3f).SetEase(Ease::OutBack);
  CancelInvoke(&BotsCounter::HidePop);
  Invoke(&BotsCounter::HidePop, popSeconds);
}

void BotsCounter::HidePop() {
  if (pop) pop->gameObject().SetActive(false);
}
