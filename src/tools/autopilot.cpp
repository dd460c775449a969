#include "tools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "arenas/hex.h"
#include "bots/bots_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/ui_manager.h"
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

float Autopilot::Turn(Vector3 at, float yawDegrees, Vector3 centre, float floorRadius, float tileRadius,
                     const std::vector<FloorTile>& tiles) {
  // Looks ahead along headings up to 120 degrees either side, at five distances out to four tile
  // widths; a point counts when a live tile lies under it (nearer than the tile's inner radius).
  constexpr float kDegrees = 3.14159265f / 180;
  constexpr int kSteps = 8;
  constexpr float kStep = 15;
  const float reach = tileRadius * 2 * 4;
  std::vector<const FloorTile*> near;
  for (const FloorTile& t : tiles) {
    const float dx = t.x - at.x, dz = t.z - at.z;
    if (dx * dx + dz * dz <= (reach + tileRadius) * (reach + tileRadius)) near.push_back(&t);
  }
  const auto holds = [&](float x, float z) {
    const FloorTile* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const FloorTile* t : near) {
      const float d = (t->x - x) * (t->x - x) + (t->z - z) * (t->z - z);
      if (d < bestD) {
        bestD = d;
        best = t;
      }
    }
    return best && best->live && std::sqrt(bestD) < tileRadius * 0.95f;
  };
  const Vector3 toCentre = Flat(centre) - Flat(at);
  const bool nearRim = toCentre.magnitude() > floorRadius * 0.55f;
  float bestScore = -std::numeric_limits<float>::max();
  float bestOffset = 0;
  for (int i = -kSteps; i <= kSteps; ++i) {
    const float offset = static_cast<float>(i) * kStep;
    const float yaw = (yawDegrees + offset) * kDegrees;
    const Vector3 dir{std::sin(yaw), 0, std::cos(yaw)};
    float score = 0;
    float weight = 1;
    for (int k = 1; k <= 5; ++k) {
      const Vector3 p = Flat(at) + dir * (reach * static_cast<float>(k) / 5);
      // A hole close ahead matters more than one far away, and whatever lies beyond it is cut off.
      if (!holds(p.x, p.z)) break;
      score += weight;
      weight *= 0.8f;
    }
    if (nearRim && toCentre.magnitude() > 1e-3f) score += 0.8f * Vector3::Dot(dir, toCentre.normalized());
    score -= std::abs(offset) / 900;
    if (score > bestScore) {
      bestScore = score;
      bestOffset = offset;
    }
  }
  return std::clamp(bestOffset / 45, -1.0f, 1.0f);
}

void Autopilot::SceneLoaded(int) {
  hud_ = engine_.FindObjectOfType<UIManager>();
  hexes_.clear();
  tiles_.clear();
  floorRadius_ = 0;
  tileRadius_ = 1;
  if (hud_) {
    for (Hex* hex : engine_.FindObjectsOfType<Hex>()) hexes_.emplace_back(*hex);
    const GameObject* centre = engine_.FindWithTag("Center");
    floorCentre_ = centre ? centre->transform().position() : Vector3::zero();
    float spacing = std::numeric_limits<float>::max();
    for (const Ref<Hex>& hex : hexes_) {
      const Vector3 p = hex->transform().position();
      tiles_.push_back({p.x, p.z, true});
      floorRadius_ = std::max(floorRadius_, (Flat(p) - Flat(floorCentre_)).magnitude());
    }
    // Half the distance between neighbours is a tile's inner radius.
    for (std::size_t i = 1; i < tiles_.size() && i < 64; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        const float d = std::hypot(tiles_[i].x - tiles_[j].x, tiles_[i].z - tiles_[j].z);
        if (d > 1e-3f) spacing = std::min(spacing, d);
      }
    }
    if (spacing < std::numeric_limits<float>::max()) tileRadius_ = spacing / 2;
  }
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
  if (hud_) {
    ReadHud(ui, engine_.timeState().time);
    return;
  }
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

void Autopilot::ReadHud(UiSystem& ui, double now) {
  const auto pressable = [](const Ref<Button>& b) { return b && b->IsInteractable(); };
  Button* toPress = nullptr;
  int screen = -1;
  if (Showing(hud_->startPanel) && pressable(hud_->startBtn) && !hud_->isGameEnded()) {
    toPress = hud_->startBtn.get();
    screen = 0;
  } else if (Showing(hud_->winPanel) && pressable(hud_->continueBtn)) {
    toPress = hud_->continueBtn.get();
    screen = 1;
  } else if (Showing(hud_->deathPanel) && pressable(hud_->restartBtn)) {
    toPress = hud_->restartBtn.get();
    screen = 2;
  } else if (Showing(hud_->adPanel) && pressable(hud_->loseItButton)) {
    toPress = hud_->loseItButton.get();
    screen = 3;
  }
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = now;
  }
  if (toPress && screenSince_ >= 0 && now - screenSince_ >= kReadSeconds) {
    Press(screen == 0 ? "start" : screen == 3 ? "no thanks" : screen == 1 ? "continue" : "restart");
    ui.Click(*toPress);
    screenSince_ = -1;  // once per screen
    return;
  }
  const bool playing = Showing(hud_->joystickPanel) && !hud_->isGameEnded();
  if (playing && !wasPlaying_) {
    turn_ = 0;
    nextLook_ = slipUntil_ = now;
  }
  wasPlaying_ = playing;
  if (playing) SteerRunner(ui, now);
}

void Autopilot::SteerRunner(UiSystem& ui, double now) {
  if (!player_) player_ = engine_.FindWithTag("Player");
  if (!player_ || !player_->activeInHierarchy()) return;
  if (now >= nextLook_ && now >= slipUntil_) {
    nextLook_ = now + Draw(habits_.lookMin, habits_.lookMax);
    const float slips = habits_.hesitateChance + habits_.wrongWayChance;
    const float slip = slips > 0 ? engine_.random().value() : 1;
    if (slip < habits_.hesitateChance) {
      // The thumb comes off: the runner keeps running straight.
      slipUntil_ = now + Draw(habits_.hesitateMin, habits_.hesitateMax);
      turn_ = 0;
    } else if (slip < slips) {
      slipUntil_ = now + Draw(habits_.wrongWayMin, habits_.wrongWayMax);
      turn_ = engine_.random().value() < 0.5f ? -1.0f : 1.0f;
    } else {
      for (std::size_t i = 0; i < hexes_.size(); ++i) tiles_[i].live = hexes_[i] && !hexes_[i]->isDisappearing;
      const Transform& t = player_->transform();
      turn_ = Turn(t.position(), t.eulerAngles().y, floorCentre_, floorRadius_, tileRadius_, tiles_);
    }
  }
  // Either axis turns the runner; the horizontal one reads as the player's own stick.
  ui.SetJoystick(turn_, 0);
}

double Autopilot::Draw(double min, double max) {
  if (max <= min) return min;
  return engine_.random().Range(static_cast<float>(min), static_cast<float>(max));
}

bool Autopilot::Chance(float chance) {
  return chance > 0 && engine_.random().value() < chance;
}

}  // namespace tools
