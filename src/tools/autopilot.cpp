/*
 * Plays the game by itself: ReadInput looks at what is on screen, then clicks a button or sets the
 * virtual joystick. SceneLoaded caches the scene's objects, and which of them exist picks the
 * branch: arena cards, runner HUD, crown chase or the rounds driven by GameManager. The steering
 * maths in Steer, Floor::Of, Turn and ChaseStick works on plain positions, while Look, SteerRunner
 * and ReadChase add human slips drawn from habits_ and one seeded random stream. The branches
 * share the screen timer, the look and slip timers and the record of whether play was on, so these
 * are reset at scene loads or round starts.
 */
#include "tools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "arenas/catch_crown.h"
#include "arenas/hex.h"
#include "arenas/tiles.h"
#include "bots/bots_manager.h"
#include "characters/power_up.h"
#include "core/game_manager.h"
#include "core/prototype_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/services/house_ad_platform.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "services/advertisement_manager.h"
#include "ui/arena_cards.h"
#include "ui/crown_result.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/rate.h"
#include "ui/ui_manager.h"
#include "ui/watch_ad_reward.h"
#include "ui/win.h"

using namespace platform;
using State = GameManager::GameState;

namespace tools {

namespace {
// The panel counts as showing only when its parents are active too.
bool Showing(const Ref<GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

// Distances and headings are taken on the ground plane, so differences in height must not leak
// into them.
Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}
}  // namespace

// The cast gives null when the engine runs another ad platform, and WatchAd then reports no
// overlay.
Autopilot::Autopilot(Engine& engine, Habits habits, std::uint64_t seed)
    : engine_(engine),
      habits_(habits),
      random_(seed ^ 0xA070'911D'5EED'0001ULL),
      houseAds_(dynamic_cast<HouseAdPlatform*>(&engine.ads())) {}

Vector3 Autopilot::Steer(Vector3 player, Vector3 bot, Vector3 centre) {
  player = Flat(player);
  bot = Flat(bot);
  centre = Flat(centre);
  if ((player - centre).magnitude() > kSafeRadius) return (centre - player).normalized();
  Vector3 outward = bot - centre;
  // A bot standing on the centre has no outward side, so the line from the player to the bot is
  // used instead of normalising a zero vector.
  outward = outward.magnitude() > 1e-3f ? outward.normalized() : (bot - player).normalized();
  // Stand on the middle's side of the bot, then walk into it.
  const Vector3 behind = bot - outward * 0.9f;
  Vector3 way = behind - player;
  if (way.magnitude() < 0.35f) way = bot - player;
  // Never aim past the safe ring.
  const Vector3 next = player + way.normalized() * 0.5f;
  // Tests the point half a unit ahead, so the player turns back before crossing the ring, not
  // after.
  if ((next - centre).magnitude() > kSafeRadius) way = centre - player;
  return way.magnitude() > 1e-4f ? way.normalized() : Vector3::zero();
}

// Derives the floor's layout from bare tile positions: its radius, the tile size and two adjacency
// lists. With hexagons 1 apart, tileRadius is 0.5, neighbours takes centres nearer than 1.2 (the
// six touching tiles) and around takes those nearer than 2.2, which adds the second ring at about
// 1.73 and 2. Comparing all pairs is quadratic, so it is done at scene load and not per look.
Autopilot::Floor Autopilot::Floor::Of(std::vector<FloorTile> tiles, Vector3 centre) {
  Floor floor;
  floor.tiles = std::move(tiles);
  floor.centre = centre;
  const std::size_t n = floor.tiles.size();
  float spacing = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < n; ++i) {
    const FloorTile& t = floor.tiles[i];
    floor.radius = std::max(floor.radius, std::hypot(t.x - centre.x, t.z - centre.z));
    for (std::size_t j = 0; j < i; ++j) {
      const float d = std::hypot(t.x - floor.tiles[j].x, t.z - floor.tiles[j].z);
      // Tiles on the same spot are ignored, or the spacing would become 0 and no tile would have
      // neighbours.
      if (d > 1e-3f) spacing = std::min(spacing, d);
    }
  }
  // Fewer than two distinct positions give no spacing. The adjacency lists stay empty, and Turn
  // checks for that before it indexes them.
  if (spacing == std::numeric_limits<float>::max()) return floor;
  floor.tileRadius = spacing / 2;
  floor.neighbours.resize(n);
  floor.around.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j) continue;
      const float d = std::hypot(floor.tiles[i].x - floor.tiles[j].x, floor.tiles[i].z - floor.tiles[j].z);
      if (d < spacing * 1.2f) floor.neighbours[i].push_back(static_cast<int>(j));
      if (d < spacing * 2.2f) floor.around[i].push_back(static_cast<int>(j));
    }
  }
  return floor;
}

// Returns a turn from -1 to 1 for a runner that keeps moving forward. It first searches
// breadth-first over the tiles for the best goal within reach and steers along the path to it; if
// there is none, it compares straight headings by how far the floor holds. It changes nothing in
// the floor, so the caller must refresh the live flags and heights beforehand.
float Autopilot::Turn(Vector3 at, float yawDegrees, const Floor& floor, const std::vector<Vector3>& others,
                      const std::vector<Vector3>& lures) {
  constexpr float kDegrees = 3.14159265f / 180;
  const std::vector<FloorTile>& tiles = floor.tiles;
  if (tiles.empty()) return 0;
  const float tileRadius = floor.tileRadius;
  // With r as the distance from centre to edge, the corner lies at 2r/√3, about 1.155 r.
  const float corner = tileRadius * 1.15f;  // a hexagon's corner from its centre
  const auto distance = [&](const FloorTile& t, Vector3 p) { return std::hypot(t.x - p.x, t.z - p.z); };
  // Touched but still (nearly) whole: it holds for about a second.
  const auto standing = [](const FloorTile& t) { return t.live || t.height > 0.9f; };
  // The cell the runner is over: the nearest centre.
  int here = 0;
  for (std::size_t i = 1; i < tiles.size(); ++i)
    if (distance(tiles[i], at) < distance(tiles[here], at)) here = static_cast<int>(i);
  const auto turnToward = [&](float x, float z) {
    // The x difference comes first because yaw 0 faces +z and grows toward +x.
    const float want = std::atan2(x - at.x, z - at.z) / kDegrees;
    // Wraps the difference into the shortest turn. Wanting 170 from a yaw of -170 gives 340 + 540
    // = 880, which leaves 160 after the modulo and so -20. The 540 also keeps the operand from
    // going negative for yaws up to 360, since fmod keeps the sign.
    const float diff = std::fmod(want - yawDegrees + 540.0f, 360.0f) - 180.0f;
    // An error of 45 degrees or more is full stick, and smaller ones are proportional, so the
    // runner eases onto its heading.
    return std::clamp(diff / 45, -1.0f, 1.0f);
  };

  if (!floor.neighbours.empty() && distance(tiles[here], at) < corner) {
    // Over resting tiles from here, at most eight steps; the first step may cross a touched one.
    constexpr int kDepth = 8;
    // A depth of -1 marks a tile not yet reached. Tiles are queued in order of depth, so each
    // parent chain is a shortest path.
    std::vector<int> depth(tiles.size(), -1);
    std::vector<int> parent(tiles.size(), -1);
    // How crowded each tile is, and the most crowded tile on the way to it: characters kick.
    const auto crowdAt = [&](const FloorTile& t) {
      float crowd = 0;
      for (const Vector3& other : others) {
        const float d = distance(t, other);
        // Others count within three tile radii, fading with distance: at one radius an opponent
        // adds 1 - 1/3, about 0.67, and at three it adds nothing.
        if (d < tileRadius * 3) crowd += 1 - d / (tileRadius * 3);
      }
      return crowd;
    };
    std::vector<float> crowdOnTheWay(tiles.size(), 0);
    std::vector<int> queue{here};
    depth[here] = 0;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int i = queue[q];
      if (depth[i] >= kDepth) continue;
      for (const int j : floor.neighbours[i]) {
        if (depth[j] >= 0) continue;
        // Touched tiles are passable at depths 1 and 2, where the runner may arrive before they
        // sink. Farther on a tile has to be live.
        if (!(tiles[j].live || (depth[i] <= 1 && standing(tiles[j])))) continue;
        depth[j] = depth[i] + 1;
        parent[j] = i;
        // Keeps the worst crowding along the path, not the sum, so a long way is not punished for
        // its length a second time.
        crowdOnTheWay[j] = std::max(crowdOnTheWay[i], crowdAt(tiles[j]));
        queue.push_back(j);
      }
    }
    int best = -1;
    float bestScore = -std::numeric_limits<float>::max();
    for (const int i : queue) {
      // A goal lies at least two steps off and on a live tile; nearer ones say too little about
      // where to run.
      if (depth[i] < 2 || !tiles[i].live) continue;
      float open = 0;
      for (const int j : floor.around[i]) open += tiles[j].live ? 1.0f : 0.0f;
      const float crowd = crowdOnTheWay[i];
      const Vector3 p{tiles[i].x, 0, tiles[i].z};
      const float fromMiddle = (p - Flat(floor.centre)).magnitude();
      // The rim penalty starts at three quarters of the floor's radius and is measured in tile
      // radii. With a radius of 10 and tiles of 0.5, a goal 9 from the middle gives (9 - 7.5) /
      // 0.5 = 3, which costs 4.5 points below.
      const float rim = std::max(0.0f, fromMiddle - floor.radius * 0.75f) / tileRadius;
      // Turning costs: the runner never stops, and a tile behind takes a whole loop to reach.
      const float want = std::atan2(p.x - at.x, p.z - at.z) / kDegrees;
      const float turn = std::abs(std::fmod(want - yawDegrees + 540.0f, 360.0f) - 180.0f);
      // A pickup within a tile of the goal is worth a detour of a few tiles.
      float lure = 0;
      for (const Vector3& pickup : lures) {
        const float d = distance(tiles[i], pickup);
        if (d < tileRadius * 2) lure = std::max(lure, 1 - d / (tileRadius * 2));
      }
      // Open floor is the base of the score. A goal at depth 2 with 18 live tiles around, no
      // crowd, no rim and straight ahead scores 18 - 0.8 = 17.2; directly behind it scores 14.2. A
      // pickup right on the goal adds 10, and full crowding by one character takes 8.
      const float score =
          open - 8 * crowd - 1.5f * rim - 0.4f * static_cast<float>(depth[i]) - 3 * turn / 180 + 10 * lure;
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    if (best >= 0) {
      // Steer at the goal when it is close, else at the second tile of the way, so that the
      // runner's curve cuts no corner into a hole.
      int step = best;
      while (depth[step] > 2) step = parent[step];
      return turnToward(tiles[step].x, tiles[step].z);
    }
  }

  // No way over resting tiles: the heading with the longest run of standing floor ahead.
  constexpr int kSteps = 8;
  constexpr float kStep = 15;
  constexpr int kSamples = 6;
  // Four tile widths ahead, checked at six evenly spaced points.
  const float reach = tileRadius * 2 * 4;
  // A point is held up only if its nearest tile reaches that far and is still standing; a gap
  // between tiles fails on the distance.
  const auto holds = [&](float x, float z) {
    const FloorTile* nearest = nullptr;
    float nearestD = std::numeric_limits<float>::max();
    for (const FloorTile& t : tiles) {
      const float d = std::hypot(t.x - x, t.z - z);
      if (d < nearestD) {
        nearestD = d;
        nearest = &t;
      }
    }
    return nearest && nearestD < corner && standing(*nearest);
  };
  float bestScore = -std::numeric_limits<float>::max();
  float bestOffset = 0;
  // Tries 17 headings, from 120 degrees left to 120 degrees right of the present one.
  for (int i = -kSteps; i <= kSteps; ++i) {
    const float offset = static_cast<float>(i) * kStep;
    const float yaw = (yawDegrees + offset) * kDegrees;
    const Vector3 dir{std::sin(yaw), 0, std::cos(yaw)};
    float score = 0;
    for (int k = 1; k <= kSamples; ++k) {
      const Vector3 p = Flat(at) + dir * (reach * static_cast<float>(k) / kSamples);
      // Stops at the first hole, because floor beyond it cannot be reached by running straight.
      if (!holds(p.x, p.z)) break;
      score += 1;
    }
    // Only a tie-breaker: the widest offset costs 120 / 900, about 0.13, less than the 1 point of
    // a single sample, so the smaller turn wins among equal runs.
    score -= std::abs(offset) / 900;
    if (score > bestScore) {
      bestScore = score;
      bestOffset = offset;
    }
  }
  return std::clamp(bestOffset / 45, -1.0f, 1.0f);
}

// Returns a unit direction on the ground, chosen from 16 headings 22.5 degrees apart. Without the
// crown the heading closest to the holder's direction wins; with it, the one that leaves most
// distance to the nearest chaser while staying near the middle.
Vector3 Autopilot::ChaseStick(Vector3 at, bool holding, Vector3 holder, const std::vector<Vector3>& chasers,
                              const std::vector<Vector3>& tiles, float tileRadius, Vector3 centre) {
  constexpr float kDegrees = 3.14159265f / 180;
  // Chasers farther than this are not after it closely enough to run from.
  constexpr float kThreat = 8;
  const auto onFloor = [&](Vector3 p) {
    for (const Vector3& t : tiles) {
      if (std::hypot(t.x - p.x, t.z - p.z) < tileRadius) return true;
    }
    return false;
  };
  at = Flat(at);
  const Vector3 middle = Flat(centre);
  const Vector3 toHolder = Flat(holder) - at;
  float bestScore = -std::numeric_limits<float>::max();
  Vector3 best = Vector3::zero();
  for (int i = 0; i < 16; ++i) {
    const float yaw = static_cast<float>(i) * 22.5f * kDegrees;
    const Vector3 dir{std::sin(yaw), 0, std::cos(yaw)};
    // Both one and two units ahead must be floor, so a heading that would soon run off the edge is
    // dropped before it is scored.
    if (!onFloor(at + dir) || !onFloor(at + dir * 2)) continue;
    float score = 0;
    if (!holding) {
      // Straight at the holder; a close holder is taken whatever the heading.
      score = toHolder.magnitude() > 1e-3f ? Vector3::Dot(dir, toHolder.normalized()) : 0;
    } else {
      const Vector3 ahead = at + dir * 2;
      // Starting from kThreat caps the gain from distance. With the player on the middle and a
      // chaser at x = 3, fleeing toward -x scores 5 - 0.5 = 4.5, and running at the chaser scores
      // 1 - 0.5 = 0.5.
      float nearest = kThreat;
      for (const Vector3& chaser : chasers) {
        const float now = (Flat(chaser) - at).magnitude();
        if (now < kThreat) nearest = std::min(nearest, (Flat(chaser) - ahead).magnitude());
      }
      // Room to run: away from the rim, where a chaser corners it.
      score = nearest - 0.25f * (ahead - middle).magnitude();
    }
    if (score > bestScore) {
      bestScore = score;
      best = dir;
    }
  }
  // A zero vector means that no heading had floor ahead, so the way back to the middle is taken.
  if (best.magnitude() > 0) return best;
  const Vector3 home = middle - at;
  return home.magnitude() > 1e-3f ? home.normalized() : Vector3::zero();
}

// Drops what was cached from the previous scene and looks everything up again. Objects absent from
// the scene come back null, and ReadInput relies on that to choose its branch.
void Autopilot::SceneLoaded(int) {
  chase_ = engine_.FindObjectOfType<PrototypeManager>();
  chaseResult_ = engine_.FindObjectOfType<CrownResult>();
  chaseTiles_.clear();
  if (chase_) {
    for (Hex* hex : engine_.FindObjectsOfType<Hex>()) chaseTiles_.push_back(hex->transform().position());
    // Half the distance between neighbouring tiles, and the middle of them all.
    float spacing = std::numeric_limits<float>::max();
    Vector3 sum;
    for (std::size_t i = 0; i < chaseTiles_.size(); ++i) {
      sum = sum + chaseTiles_[i];
      for (std::size_t j = 0; j < i; ++j) {
        const float d = (Flat(chaseTiles_[i]) - Flat(chaseTiles_[j])).magnitude();
        if (d > 1e-3f) spacing = std::min(spacing, d);
      }
    }
    // Fewer than two distinct tiles leave no spacing to halve, so a radius of 1 is used.
    chaseTileRadius_ = spacing == std::numeric_limits<float>::max() ? 1 : spacing / 2;
    chaseCentre_ = chaseTiles_.empty() ? Vector3::zero() : sum / static_cast<float>(chaseTiles_.size());
  }
  hud_ = engine_.FindObjectOfType<UIManager>();
  hexes_.clear();
  floor_ = {};
  if (hud_) {
    std::vector<FloorTile> tiles;
    for (Hex* hex : engine_.FindObjectsOfType<Hex>()) {
      // hexes_ and the floor's tiles are filled in the same order, and SteerRunner updates
      // floor_.tiles[i] from hexes_[i], so the two must stay parallel.
      hexes_.emplace_back(*hex);
      const Vector3 p = hex->transform().position();
      tiles.push_back({p.x, p.z, true, 1});
    }
    const GameObject* centre = engine_.FindWithTag("Center");
    floor_ = Floor::Of(std::move(tiles), centre ? centre->transform().position() : Vector3::zero());
  }
  offer_ = hud_ && hud_->adPanel ? hud_->adPanel->GetComponent<WatchAdReward>() : nullptr;
  menu_ = engine_.FindObjectOfType<Menu>();
  cards_ = engine_.FindObjectOfType<ArenaCards>();
  rate_ = engine_.FindObjectOfType<Rate>();
  rateSince_ = -1;
  win_ = engine_.FindObjectOfType<Win>();
  lose_ = engine_.FindObjectOfType<Loose>();
  roster_ = engine_.FindObjectOfType<BotsManager>();
  tiles_ = engine_.FindObjectOfType<Tiles>();
  player_ = {};
  bots_.clear();
  wasPlaying_ = false;
  // -1 stands for no screen here and for no running delay in screenSince_.
  screen_ = -1;
  screenSince_ = -1;
  sceneSeen_ = true;
}

void Autopilot::Press(const char* what) {
  engine_.log().Info(std::string("autopilot presses ") + what);
}

// Works through the branches in order of what covers what: a playing ad, the rating prompt, the
// arena cards, the runner HUD, the chase, and last the rounds of GameManager. The first that
// applies ends the call.
void Autopilot::ReadInput() {
  auto& ui = engine_.GetOrAddSystem<UiSystem>();
  // The stick is let go first, so any early return below leaves the player without input; the
  // steering methods set it again on each call.
  ui.ClearJoystick();
  // Added to an engine whose scene was already loaded: look around once now.
  if (!sceneSeen_) SceneLoaded(engine_.activeSceneIndex());
  if (WatchAd(ui)) return;
  // The prompt and the cards are timed on unscaled time, so the game's time scale does not stretch
  // the reading delay.
  if (AnswerRatePrompt(ui, engine_.timeState().unscaledTime)) return;
  if (cards_) {
    const double now = engine_.timeState().unscaledTime;
    if (screenSince_ < 0) screenSince_ = now;
    const int card = cards_->RememberedCard();
    // After the one attempt screenSince_ is infinite, which makes this difference minus infinity
    // until the next scene load resets it.
    if (card >= 0 && now - screenSince_ >= kReadSeconds) {
      const ArenaCards::Card& chosen = cards_->cards[static_cast<std::size_t>(card)];
      if (chosen.button) {
        Press(("the " + chosen.arena + " card").c_str());
        ui.Click(*chosen.button);
      }
      screenSince_ = std::numeric_limits<double>::infinity();  // once
    }
    return;
  }
  if (hud_) {
    ReadHud(ui, engine_.timeState().time);
    return;
  }
  if (chase_) {
    ReadChase(ui, engine_.timeState().time);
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
  // A new screen restarts the reading delay. After a press the time is -1, so the same screen is
  // not clicked again until the screen number has changed.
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
  // Runs on the first call of a round only. The timers are set to the present so that the first
  // look happens at once.
  if (playing && !wasPlaying_) {
    // Every bot of the round is on the island by the time it starts.
    bots_.clear();
    for (GameObject* bot : engine_.FindGameObjectsWithTag("Bot")) bots_.emplace_back(*bot);
    stick_ = Vector3::zero();
    nextLook_ = slipUntil_ = rimCalmUntil_ = now;
    target_ = {};
    sloppy_ = false;
    if (tiles_) StartCrossing(now);
  }
  wasPlaying_ = playing;
  if (playing) {
    if (tiles_) {
      SteerCrossing(now);
    } else {
      SteerPlayer();
    }
  }
}

// Picks the nearest active bot and lets Look decide about it at random intervals. Between looks
// the old stick is held, which gives the delayed reactions of a person. The roster's position
// serves as the island's centre.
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
  // Set on every call, since ReadInput has just cleared the stick.
  engine_.GetOrAddSystem<UiSystem>().SetJoystick(stick_.x, stick_.z);
}

// Makes one decision: keep an ongoing slip, start a new one, or plan a way and perhaps overshoot
// at the ring. The result stays in the stick until the next look.
Vector3 Autopilot::Look(Vector3 at, Vector3 centre, GameObject* target, double now) {
  // A slip runs its course: no new target, draw or plan until its time is over.
  if (now < slipUntil_) return stick_;
  if (target != target_.get()) {
    target_ = target ? Ref<GameObject>(*target) : Ref<GameObject>();
    // Drawn once per target, so the approach to a bot stays careful or careless until the target
    // changes.
    sloppy_ = target && Chance(habits_.sloppyChance);
  }
  const float slips = habits_.hesitateChance + habits_.wrongWayChance;
  const float slip = slips > 0 ? random_.value() : 1;
  // One draw serves both slips. With chances of 0.05 and 0.03, a value under 0.05 hesitates, one
  // from there up to 0.08 goes the wrong way, and the rest plan normally. With both at 0 nothing
  // is drawn and the value 1 passes both tests.
  if (slip < habits_.hesitateChance) {
    slipUntil_ = now + Draw(habits_.hesitateMin, habits_.hesitateMax);
    return Vector3::zero();
  }
  if (slip < habits_.hesitateChance + habits_.wrongWayChance) {
    slipUntil_ = now + Draw(habits_.wrongWayMin, habits_.wrongWayMax);
    const Vector2 way = random_.insideUnitCircle();
    return way.magnitude() > 1e-3f ? Vector3{way.x, 0, way.y}.normalized() : Vector3::zero();
  }

  // Without a target the player heads back to the middle.
  Vector3 way = Flat(centre) - Flat(at);
  if (target) {
    const Vector3 bot = target->transform().position();
    way = sloppy_ ? Flat(bot) - Flat(at) : Steer(at, bot, centre);
    // Straight at the bot still turns back at the ring, as the careful approach does.
    if (sloppy_ && (Flat(at) + way.normalized() * 0.5f - Flat(centre)).magnitude() > kSafeRadius)
      way = Flat(centre) - Flat(at);
  }
  // Within 0.2 of its goal the player stands still instead of jittering around it.
  const Vector3 plan = way.magnitude() > 0.2f ? way.normalized() : Vector3::zero();

  // At the ring, about to turn back: sometimes the thumb does not come off in time.
  const bool heading = stick_.magnitude() > 0.5f;
  const bool leavingRing = heading && (Flat(at) + stick_ * 0.5f - Flat(centre)).magnitude() > kSafeRadius;
  // A dot product under 0.5 means that the plan turns more than 60 degrees away from the held
  // stick, or stands still.
  if (leavingRing && Vector3::Dot(plan, stick_) < 0.5f && now >= rimCalmUntil_) {
    // Set before the chance is drawn, so a player who did turn back in time is not tested again at
    // the next look.
    rimCalmUntil_ = now + habits_.rimCalm;
    if (Chance(habits_.overSteerChance)) {
      slipUntil_ = now + Draw(habits_.overSteerMin, habits_.overSteerMax);
      return stick_;
    }
  }
  return plan;
}

// Returns true for as long as an ad covers the game, even before its close button can be pressed,
// so that nothing beneath it is clicked.
bool Autopilot::WatchAd(UiSystem& ui) {
  HouseAdOverlay* overlay = houseAds_ ? houseAds_->overlay() : nullptr;
  if (!overlay) return false;
  if (overlay->closeButton && overlay->closeButton->IsInteractable()) {
    Press("close on the ad");
    ui.Click(*overlay->closeButton);
  }
  return true;
}

// Answers yes to the first question and later to the rating itself. Returns true while either
// panel shows, which holds back all other input.
bool Autopilot::AnswerRatePrompt(UiSystem& ui, double now) {
  if (!rate_) return false;
  Button* answer = nullptr;
  if (Showing(rate_->askPanel)) {
    answer = rate_->yesButton.get();
  } else if (Showing(rate_->ratePanel)) {
    answer = rate_->laterButton.get();
  }
  if (!answer) {
    rateSince_ = -1;
    return false;
  }
  if (rateSince_ < 0) rateSince_ = now;
  if (now - rateSince_ >= kReadSeconds && answer->IsInteractable()) {
    Press(answer == rate_->yesButton.get() ? "yes" : "later");
    ui.Click(*answer);
    // Cleared after the click, so a panel that follows gets its own reading delay.
    rateSince_ = -1;
  }
  return true;
}

// Handles the runner arena: presses the button of the screen that shows or, while the joystick is
// up, steers. The order of the tests matters on the offer, where continue comes before watch and
// watch before declining.
void Autopilot::ReadHud(UiSystem& ui, double now) {
  const auto pressable = [](const Ref<Button>& b) { return b && b->IsInteractable(); };
  // The offer's video when one is loaded, then its continue; without one, no thanks.
  const bool videoLoaded =
      AdvertisementManager::Instance && AdvertisementManager::Instance->IsVideoAvailable();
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
  } else if (Showing(hud_->adPanel) && offer_ && pressable(offer_->continueBtn)) {
    toPress = offer_->continueBtn.get();
    screen = 5;
  } else if (Showing(hud_->adPanel) && offer_ && pressable(offer_->watchBtn) && videoLoaded) {
    toPress = offer_->watchBtn.get();
    screen = 4;
  } else if (Showing(hud_->adPanel) && pressable(hud_->loseItButton)) {
    toPress = hud_->loseItButton.get();
    screen = 3;
  }
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = now;
  }
  if (toPress && screenSince_ >= 0 && now - screenSince_ >= kReadSeconds) {
    static constexpr const char* kNames[] = {"start",     "continue", "restart",
                                             "no thanks", "watch",    "continue"};
    // The screen number is the index into the names. toPress is non-null only when one of the
    // branches above also set a number from 0 to 5.
    Press(kNames[screen]);
    ui.Click(*toPress);
    screenSince_ = -1;  // once per screen
    return;
  }
  const bool playing = Showing(hud_->joystickPanel) && !hud_->isGameEnded();
  // On the first call of play the bots are gathered and the timers set to the present, so steering
  // starts at once.
  if (playing && !wasPlaying_) {
    // The countdown has spawned every bot of the round by the time the joystick shows.
    bots_.clear();
    for (GameObject* bot : engine_.FindGameObjectsWithTag("Bot")) bots_.emplace_back(*bot);
    turn_ = 0;
    nextLook_ = slipUntil_ = now;
  }
  wasPlaying_ = playing;
  if (playing) SteerRunner(ui, now);
}

// Turns the runner by the same rhythm of looks and slips as Look, but the stick only carries a
// turn, since the runner moves by itself.
void Autopilot::SteerRunner(UiSystem& ui, double now) {
  if (!player_) player_ = engine_.FindWithTag("Player");
  if (!player_ || !player_->activeInHierarchy()) return;
  if (now >= nextLook_ && now >= slipUntil_) {
    nextLook_ = now + Draw(habits_.lookMin, habits_.lookMax);
    const float slips = habits_.hesitateChance + habits_.wrongWayChance;
    const float slip = slips > 0 ? random_.value() : 1;
    if (slip < habits_.hesitateChance) {
      // The thumb comes off: the runner keeps running straight.
      slipUntil_ = now + Draw(habits_.hesitateMin, habits_.hesitateMax);
      turn_ = 0;
    } else if (slip < slips) {
      slipUntil_ = now + Draw(habits_.wrongWayMin, habits_.wrongWayMax);
      turn_ = random_.value() < 0.5f ? -1.0f : 1.0f;
    } else {
      for (std::size_t i = 0; i < hexes_.size(); ++i) {
        const Hex* hex = hexes_[i].get();
        const Transform* pillar = hex ? hex->transform().parent() : nullptr;
        // A destroyed hexagon counts as gone, with height 0. A pillar shrunk to half its base
        // height gives 0.5, which Turn no longer treats as standing.
        floor_.tiles[i].live = hex && !hex->isDisappearing;
        floor_.tiles[i].height =
            pillar && hex->baseScale.y > 0 ? pillar->localScale().y / hex->baseScale.y : 0;
      }
      const Transform& t = player_->transform();
      others_.clear();
      for (const Ref<GameObject>& bot : bots_) {
        if (bot && bot->activeInHierarchy()) others_.push_back(bot->transform().position());
      }
      lures_.clear();
      for (PowerUp* pickup : engine_.FindObjectsOfType<PowerUp>())
        lures_.push_back(pickup->transform().position());
      turn_ = Turn(t.position(), t.eulerAngles().y, floor_, others_, lures_);
    }
  }
  // Either axis turns the runner; the horizontal one reads as the player's own stick.
  ui.SetJoystick(turn_, 0);
}

// Handles the crown arena: restarts from the result panels and, until the round is decided, steers
// toward the crown's holder or away from the chasers.
void Autopilot::ReadChase(UiSystem& ui, double now) {
  const auto pressable = [](const Ref<Button>& b) { return b && b->IsInteractable(); };
  Button* toPress = nullptr;
  int screen = -1;
  if (chaseResult_ && Showing(chaseResult_->winPanel) && pressable(chaseResult_->winRestartBtn)) {
    toPress = chaseResult_->winRestartBtn.get();
    screen = 1;
  } else if (chaseResult_ && Showing(chaseResult_->losePanel) && pressable(chaseResult_->loseRestartBtn)) {
    toPress = chaseResult_->loseRestartBtn.get();
    screen = 2;
  }
  if (screen != screen_) {
    screen_ = screen;
    screenSince_ = now;
  }
  if (toPress && screenSince_ >= 0 && now - screenSince_ >= kReadSeconds) {
    Press("restart");
    ui.Click(*toPress);
    screenSince_ = -1;  // once per screen
    return;
  }
  const bool playing = !chase_->decided();
  if (playing && !wasPlaying_) {
    stick_ = Vector3::zero();
    nextLook_ = slipUntil_ = now;
  }
  wasPlaying_ = playing;
  if (!playing) return;
  const CatchCrown* me = chase_->player.get();
  // A missing or inactive player leaves the stick released by ReadInput.
  if (!me || !me->gameObject().activeInHierarchy()) return;
  if (now >= nextLook_ && now >= slipUntil_) {
    nextLook_ = now + Draw(habits_.lookMin, habits_.lookMax);
    const float slips = habits_.hesitateChance + habits_.wrongWayChance;
    const float slip = slips > 0 ? random_.value() : 1;
    if (slip < habits_.hesitateChance) {
      slipUntil_ = now + Draw(habits_.hesitateMin, habits_.hesitateMax);
      stick_ = Vector3::zero();
    } else if (slip < slips) {
      slipUntil_ = now + Draw(habits_.wrongWayMin, habits_.wrongWayMax);
      const Vector2 way = random_.insideUnitCircle();
      stick_ = way.magnitude() > 1e-3f ? Vector3{way.x, 0, way.y}.normalized() : Vector3::zero();
    } else if (me->crownOwner && Chance(habits_.dawdleChance)) {
      // A holder sometimes stops for a while. This is drawn only when no other slip came up and
      // the player has the crown.
      slipUntil_ = now + Draw(habits_.dawdleMin, habits_.dawdleMax);
      stick_ = Vector3::zero();
    } else {
      Vector3 holder = me->transform().position();
      std::vector<Vector3> chasers;
      for (const Ref<CatchCrown>& other : chase_->participants) {
        if (!other || other.get() == me || !other->gameObject().activeInHierarchy()) continue;
        // Splits the other active participants: the one with the crown is the target, the rest are
        // chasers. ChaseStick uses one or the other, depending on who holds it.
        if (other->crownOwner) {
          holder = other->transform().position();
        } else {
          chasers.push_back(other->transform().position());
        }
      }
      stick_ = ChaseStick(me->transform().position(), me->crownOwner, holder, chasers, chaseTiles_,
                          chaseTileRadius_, chaseCentre_);
    }
  }
  ui.SetJoystick(stick_.x, stick_.z);
}

double Autopilot::Draw(double min, double max) {
  // An empty or reversed range gives its lower end without using up a random number.
  if (max <= min) return min;
  return random_.Range(static_cast<float>(min), static_cast<float>(max));
}

bool Autopilot::Chance(float chance) {
  // A chance of 0 or less is settled without a draw, so a habit that is switched off does not
  // shift the random sequence.
  return chance > 0 && random_.value() < chance;
}

}  // namespace tools
