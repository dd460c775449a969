#include "ui/crown_result.h"

#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "core/prototype_manager.h"
#include "core/saturating.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/ui/button.h"

using namespace platform;

namespace {

void Bind(const Ref<Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

void Unbind(const Ref<Button>& button) {
  if (button) button->onClick.RemoveAllListeners();
}

// One rank point, kept where the other rounds keep it: through GameManager when the scene has
// one, straight in the stored "Rank" otherwise.
void AddRankPoint() {
  if (GameManager::Instance) {
    GameManager::Instance->AddRank(1);
    return;
  }
  Prefs::SetInt("Rank", SaturatingAdd(Prefs::GetInt("Rank", 0), 1));
}

}  // namespace

void CrownResult::OnEnable() {
  Bind(winRestartBtn, [this] { Restart(); });
  Bind(loseRestartBtn, [this] { Restart(); });
}

void CrownResult::OnDisable() {
  Unbind(winRestartBtn);
  Unbind(loseRestartBtn);
}

void CrownResult::Restart() {
  // A second press while the reload is on its way pays nothing more.
  if (!credited_) {
    credited_ = true;
    const bool won = winPanel && winPanel->activeInHierarchy();
    if (ProfileManager::instance) ProfileManager::instance->AddCash(won ? kWinCoins : kLoseCoins);
    if (won) AddRankPoint();
  }
  if (PrototypeManager::instance) PrototypeManager::instance->RestartGame();
}
