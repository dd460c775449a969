#include "tools/autopilot.h"

#include <limits>
#include <string>

#include "bots/bots_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/win.h"

using namespace platform;
using State = GameManager::GameState;

namespace tools {

namespace {
bool Showing(const Ref<GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}
}  // namespace

Vector3 Autopilot::Steer(Vector3 player, Vector3 bot, Vector3 centre) {
  player = Flat(player);
  bot = Flat(bot);
  centre = Flat(centre);
  if ((player - centre).magnitude() > kSafeRadius) return (centre - player).normalized();
  Vector3 outward = bot - centre;
  outward = outward.magnitude() > 1e-3f ? outward.normalized() : (bot - player).normalized();
  // Stand on the middle's side of the bot, then walk into it.
  const Vector3 behind = bot - outward * 0.9f;
  Vector3 way = behind - player;
  if (way.magnitude() < 0.35f) way = bot - player;
  // Never aim past the safe ring.
  const Vector3 next = player + way.normalized() * 0.5f;
  if ((next - centre).magnitude() > kSafeRadius) way = centre - player;
  return way.magnitude() > 1e-4f ? way.normalized() : Vector3::zero();
}

void Autopilot::SceneLoaded(int) {
  menu_ = engine_.FindObjectOfType<Menu>();
  win_ = engine_.FindObjectOfType<Win>();
  lose_ = engine_.FindObjectOfType<Loose>();
  roster_ = engine_.FindObjectOfType<BotsManager>();
  player_ = {};
  bots_.clear();
  wasPlaying_ = false;
  screen_ = -1;
  screenSince_ = -1;
  sceneSeen_ = true;
}

void Autopilot::Press(const char* what) {
  engine_.log().Info(std::string("autopilot presses ") + what);
}

void Autopilot::ReadInput() {
  auto& ui = engine_.GetOrAddSystem<UiSystem>();
  ui.ClearJoystick();
  // Added to an engine whose scene was already loaded: look around once now.
  if (!sceneSeen_) SceneLoaded(engine_.activeSceneIndex());
  if (!GameManager::Instance) return;
  const double now = engine_.timeState().time;
  const State state = GameManager::Instance->State();

  Button* toPress = nullptr;
  int screen = -1;
  if (state == State::Menu) {
    if (menu_ && menu_->startButton && Showing(menu_->panel)) {
      toPress = menu_->startButton.get();
      screen = 0;
    }
  } else if (state == State::Win) {
    if (win_ && win_->continueBtn && Showing(win_->panel)) {
      toPress = win_->continueBtn.get();
      screen = 1;
    }
  } else if (state == State::Loose) {
    if (lose_ && lose_->continueBtn && Showing(lose_->panel)) {
      toPress = lose_->continueBtn.get();
      screen = 2;
    }
  }
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = now;
  }
  if (toPress && screenSince_ >= 0 && now - screenSince_ >= kReadSeconds) {
    Press(screen == 0 ? "start" : "continue");
    ui.Click(*toPress);
    screenSince_ = -1;  // once per screen
    return;
  }

  const bool playing = state == State::Game;
  if (playing && !wasPlaying_) {
    // Every bot of the round is on the island by the time it starts.
    bots_.clear();
    for (GameObject* bot : engine_.FindGameObjectsWithTag("Bot")) bots_.emplace_back(*bot);
    stick_ = Vector3::zero();
    nextLook_ = slipUntil_ = rimCalmUntil_ = now;
    target_ = {};
    sloppy_ = false;
  }
  wasPlaying_ = playing;
  if (playing) SteerPlayer();
}

void Autopilot::SteerPlayer() {
  if (!player_) player_ = engine_.FindWithTag("Player");
  if (!player_ || !roster_) return;
  const Vector3 at = player_->transform().position();
  const Vector3 centre = roster_->transform().position();
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Ref<GameObject>& bot : bots_) {
    if (!bot || !bot->activeInHierarchy()) continue;
    const float d = (Flat(bot->transform().position()) - Flat(at)).magnitude();
    if (d < best) {
      best = d;
      nearest = bot.get();
    }
  }
  const double now = engine_.timeState().time;
  if (now >= nextLook_) {
    stick_ = Look(at, centre, nearest, now);
    nextLook_ = now + Draw(habits_.lookMin, habits_.lookMax);
  }
  engine_.GetOrAddSystem<UiSystem>().SetJoystick(stick_.x, stick_.z);
}

Vector3 Autopilot::Look(Vector3 at, Vector3 centre, GameObject* target, double now) {
  if (now < slipUntil_) return stick_;
  if (target != target_.get()) {
    target_ = target ? Ref<GameObject>(*target) : Ref<GameObject>();
    sloppy_ = target && Chance(habits_.sloppyChance);
  }
  // Flawless habits draw nothing, so they leave the game's own draws as they were.
  const float slips = habits_.hesitateChance + habits_.wrongWayChance;
  const float slip = slips > 0 ? engine_.random().value() : 1;
  if (slip < habits_.hesitateChance) {
    slipUntil_ = now + Draw(habits_.hesitateMin, habits_.hesitateMax);
    return Vector3::zero();
  }
  if (slip < habits_.hesitateChance + habits_.wrongWayChance) {
    slipUntil_ = now + Draw(habits_.wrongWayMin, habits_.wrongWayMax);
    const Vector2 way = engine_.random().insideUnitCircle();
    return way.magnitude() > 1e-3f ? Vector3{way.x, 0, way.y}.normalized() : Vector3::zero();
  }

  Vector3 way = Flat(centre) - Flat(at);
  if (target) {
    const Vector3 bot = target->transform().position();
    way = sloppy_ ? Flat(bot) - Flat(at) : Steer(at, bot, centre);
    // Straight at the bot still turns back at the ring, as the careful approach does.
    if (sloppy_ && (Flat(at) + way.normalized() * 0.5f - Flat(centre)).magnitude() > kSafeRadius)
      way = Flat(centre) - Flat(at);
  }
  const Vector3 plan = way.magnitude() > 0.2f ? way.normalized() : Vector3::zero();

  // At the ring, about to turn back: sometimes the thumb does not come off in time.
  const bool heading = stick_.magnitude() > 0.5f;
  const bool leavingRing = heading && (Flat(at) + stick_ * 0.5f - Flat(centre)).magnitude() > kSafeRadius;
  if (leavingRing && Vector3::Dot(plan, stick_) < 0.5f && now >= rimCalmUntil_) {
    rimCalmUntil_ = now + habits_.rimCalm;
    if (Chance(habits_.overSteerChance)) {
      slipUntil_ = now + Draw(habits_.overSteerMin, habits_.overSteerMax);
      return stick_;
    }
  }
  return plan;
}

double Autopilot::Draw(double min, double max) {
  if (max <= min) return min;
  return engine_.random().Range(static_cast<float>(min), static_cast<float>(max));
}

bool Autopilot::Chance(float chance) {
  return chance > 0 && engine_.random().value() < chance;
}

}  // namespace tools
