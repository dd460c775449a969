/*
 * Two engine systems that follow the round by polling GameManager's state each frame. RoundWatcher
 * runs first and turns changes of state into a list of results. Autopilot runs after it and plays:
 * on a menu or result panel it waits a reading time and clicks the button, and during the round it
 * picks the nearest bot and turns Steer's direction into a forced joystick. Both do nothing useful
 * without a GameManager, and they share no data with each other.
 */
#include "scenes/autopilot.h"

#include <limits>

#include "bots/bots_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/win.h"

using namespace platform;
using State = GameManager::GameState;

namespace scenes {

namespace {
int Cash() {
  return ProfileManager::instance ? ProfileManager::instance->cash : 0;
}

bool Showing(const Ref<GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}
}  // namespace

// A round opens on Countdawn and is recorded on the first Win or Loose that follows directly from
// Countdawn or Game. From then until the next Countdawn its coins are re-read every frame, so
// coins paid out late still count.
void RoundWatcher::ReadInput() {
  if (!GameManager::Instance) return;
  const State state = GameManager::Instance->State();
  if (state != lastState_) {
    const bool playing = lastState_ == State::Countdawn || lastState_ == State::Game;
    if (state == State::Countdawn) {
      lastOpen_ = false;
      startedAt_ = engine_.timeState().time;
    } else if ((state == State::Win || state == State::Loose) && playing) {
      // Only the first result of a round counts; the winner is frozen, so a later death cannot
      // happen in play.
      rounds_.push_back({state == State::Win, engine_.timeState().time - startedAt_, Cash()});
      lastOpen_ = true;
    }
    lastState_ = state;
  }
  if (lastOpen_ && !rounds_.empty()) rounds_.back().coinsAfter = Cash();
}

void RoundWatcher::Finish() {
  if (lastOpen_ && !rounds_.empty()) rounds_.back().coinsAfter = Cash();
}

// All in the ground plane. With the centre at 0, a bot at x = 4 and the player at x = 0, the goal
// is x = 3.1, so the way is +x. At x = 3 the goal is only 0.1 off, under 0.35, and the player
// heads for the bot itself.
Vector3 Autopilot::Steer(Vector3 player, Vector3 bot, Vector3 centre) {
  player = Flat(player);
  bot = Flat(bot);
  centre = Flat(centre);
  if ((player - centre).magnitude() > kSafeRadius) return (centre - player).normalized();
  Vector3 outward = bot - centre;
  // A bot right on the middle has no outward direction, so the line from player to bot stands in.
  outward = outward.magnitude() > 1e-3f ? outward.normalized() : (bot - player).normalized();
  // Stand on the middle's side of the bot, then walk into it.
  const Vector3 behind = bot - outward * 0.9f;
  Vector3 way = behind - player;
  if (way.magnitude() < 0.35f) way = bot - player;
  // Never aim past the safe ring.
  const Vector3 next = player + way.normalized() * 0.5f;
  // For a player at x = 6.5 heading outwards the next point is 7.0, past 6.8, so the way turns
  // back to the middle.
  if ((next - centre).magnitude() > kSafeRadius) way = centre - player;
  return way.magnitude() > 1e-4f ? way.normalized() : Vector3::zero();
}

void Autopilot::Press(const char* what) {
  engine_.log().Info(std::string("autopilot presses ") + what);
}

// The joystick is cleared first, so each early return below leaves the stick at rest instead of
// holding the last frame's direction.
void Autopilot::ReadInput() {
  auto& ui = engine_.GetOrAddSystem<UiSystem>();
  ui.ClearJoystick();
  if (!GameManager::Instance) return;
  const double now = engine_.timeState().time;
  const State state = GameManager::Instance->State();

  Button* toPress = nullptr;
  int screen = -1;
  if (state == State::Menu) {
    if (auto* menu = engine_.FindObjectOfType<Menu>(); menu && menu->startButton && Showing(menu->panel)) {
      toPress = menu->startButton.get();
      screen = 0;
    }
  } else if (state == State::Win) {
    if (auto* win = engine_.FindObjectOfType<Win>(); win && win->continueBtn && Showing(win->panel)) {
      toPress = win->continueBtn.get();
      screen = 1;
    }
  } else if (state == State::Loose) {
    if (auto* lose = engine_.FindObjectOfType<Loose>(); lose && lose->continueBtn && Showing(lose->panel)) {
      toPress = lose->continueBtn.get();
      screen = 2;
    }
  }
  // A change of screen restarts the reading time; -1 stands for no panel to press.
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = now;
  }
  if (toPress && screenSince_ >= 0 && now - screenSince_ >= kReadSeconds) {
    Press(screen == 0 ? "start" : "continue");
    ui.Click(*toPress);
    // A negative time fails the check above until the screen changes, so a panel that is slow to
    // close is not clicked twice.
    screenSince_ = -1;  // once per screen
    return;
  }

  if (state != State::Game) return;
  GameObject* player = engine_.FindWithTag("Player");
  auto* roster = engine_.FindObjectOfType<BotsManager>();
  if (!player || !roster) return;
  const Vector3 at = player->transform().position();
  const Vector3 centre = roster->transform().position();
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (GameObject* bot : engine_.FindGameObjectsWithTag("Bot")) {
    const float d = (Flat(bot->transform().position()) - Flat(at)).magnitude();
    if (d < best) {
      best = d;
      nearest = bot;
    }
  }
  const Vector3 way =
      nearest ? Steer(at, nearest->transform().position(), centre) : (Flat(centre) - Flat(at));
  // Steer gives length 1 or 0, so the 0.2 matters when no bot is left: the player walks to the
  // middle and stops there rather than jittering about it.
  const Vector3 stick = way.magnitude() > 0.2f ? way.normalized() : Vector3::zero();
  ui.SetJoystick(stick.x, stick.z);
}

}  // namespace scenes
