#pragma once
// The bot brains' scene-set values for the sinking floor, chosen by playing rounds on the full floor
// (271 tiles, top at 8) with eleven tip-toe bots spawned on a ring of radius 11 facing the middle,
// bodies running 4 units a second, no player and no kicks. For a new player half the bots fell
// within 10 to 50 s, 2 to 5 still stood at 60 s and 1 to 3 at 90 s (six seeded rounds); the
// floor's sinking does most of it, the suicide timers only thin the crowd early. The scene still
// sets each brain's `ground` (the feet point) and `hexMask` (the tile layer).

#include <cstddef>
#include <iterator>

#include "bots/ai_tip_toe.h"

namespace scenes {

struct TipToeBrainDef {
  // The walk-in: 2.4 units straight ahead takes the bots off their spawn points before they pick
  // tiles. Longer walks crowd them in the middle, where they sink each other's floor: with 1.2 s
  // half of them fell within 12 s.
  float startTimer = 0.6f;
  // A new heading four times a second, about a thumb's reaction. At 0.5 s a bot runs a whole tile
  // past its goal and over tiles that are going down (nearly all fell within 30 s); at 0.12 s it
  // jitters and lives no longer.
  float searchDelay = 0.25f;
  // About two rings of tiles around the feet: enough to find a live tile past the ones a bot has
  // just sunk. Neither 3 nor 6 did better; a wider search only costs more, the nearest tile wins.
  float searchRadius = 4;
  // Everything but a slice behind. The tile under the feet and the trail behind are going down
  // anyway, so a wide cone costs nothing and lets a bot turn back along the edge or out of a
  // sunk patch. At 30 s a cone of 140 degrees had left 0 to 3 of the eleven, 220 degrees 1 to 4,
  // this one 6 to 8 (nobody giving up).
  float searchAngle = 340;
};
inline constexpr TipToeBrainDef kTipToeBrain{};

// Start values of the suicide timers, by spawn order; the player's rank points are added at the
// round start, and a sum of 15 or more never gives up. For a new player two bots give up, after
// 7 and 12 s, so that the first rounds are won more easily; each won round adds a point, from
// three points on one bot gives up and from eight on none. Every other bot never gives up.
inline constexpr float kTipToeSuicideTimers[] = {7, 12};
constexpr float TipToeSuicideTimer(std::size_t spawnIndex) {
  return spawnIndex < std::size(kTipToeSuicideTimers) ? kTipToeSuicideTimers[spawnIndex]
                                                      : AITipToe::kNeverGiveUpTimer;
}

// The tile-seeking brain writes only Horizontal, and a Controls bot walks in world axes, so with
// Vertical left at 0 it shuttles along x or stands still on a sinking tile: on this floor such a bot
// lasts two or three seconds whatever its cones. These values split the view into the two front
// quarters (a tile to the right turns right, to the left turns left, straight ahead or behind
// leaves the axis at 0) and wait as long as the tip-toe walk-in.
struct SeekingBrainDef {
  float startTimer = 0.6f;
  float rightSearchAngle = 90;
  float leftSearchAngle = 90;
  float searchRadius = 4;
};
inline constexpr SeekingBrainDef kSeekingBrain{};

}  // namespace scenes
