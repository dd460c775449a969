#pragma once
// The characters of the sinking-floor arena: rigid-body beans driven by Controls, the player's with
// joystick input and the bots' with a tile-seeking brain (most tip-toe, two the simple AI), each
// with its name over the head. Two pairs of templates: varied looks, and one plain colour for
// everybody (the player then known by its blue-edged name).

#include <cstddef>
#include <memory>

#include "platform/core/prefab.h"
#include "platform/physics/layers.h"
#include "platform/render/animator_controller.h"

namespace scenes {

// The feel of a Controls character. The bodies have a mass of 1, so a force is the speed change it
// gives; the world's gravity is 9.81 and `gravity` adds that many more of it.
struct HexCharacterTuning {
  // Units a second. The player outruns the bots a little, so it can catch one up and kick it.
  float speed = 5.0f;
  // The hop when leaving the ground: 7 up under 3 g rises 0.83 and is in the air for 0.48 s, 2.4
  // units at the player's speed, which clears one sunk tile (1.8 across) but not two.
  float jumpForce = 7.0f;
  // Three times the world's gravity in all: a character that steps off the floor is in the water
  // (2.4) 0.7 s later from the lowest top (6), 0.95 s later from the highest (10), hop included.
  float gravity = 2.0f;
  // Degrees a second at full stick: a half turn in 0.9 s, a circle 2.9 across at the player's speed,
  // tight enough to swerve round a hole one tile ahead and to turn back from a sinking patch
  // (at 150 the autopilot, turning away from holes, won 2 rounds of 74 in half-hour samples; at
  // 200 it wins about one in four, each a round of one to two minutes).
  float turnSpeed = 200.0f;
  // A second hop would come long after the splash, so a fall hops once.
  float jumpCooldown = 1.5f;
  // Around the feet: the tile top is within reach while standing, not at the hop's height.
  float collisionRadius = 0.25f;
  // The kick: someone within 80 degrees ahead and 1.5 of the feet (two bodies' widths) sets off a
  // wind-up of a quarter second, long enough to see the lean before the shove. A 5.5 impulse starts
  // the target sliding at 5.5 units a second, and the tiles' friction stops it about 2.5 units
  // later: a tile or two.
  float kickRadius = 1.5f;
  float kickSearchAngle = 80.0f;
  float kickDelay = 0.25f;
  float kickCooldown = 1.2f;
  float kickForce = 5.5f;
};
HexCharacterTuning HexPlayerTuning();
HexCharacterTuning HexBotTuning();

// The capsule of a character, its feet at the root.
inline constexpr float kHexBodyRadius = 0.4f;
inline constexpr float kHexBodyHeight = 1.1f;
// Where the name floats over the root.
inline constexpr float kHexNameHeight = 1.55f;

// Idle, run, hop, land, kick (its strike calls "Kick" 40 % into the clip) and dance, with the
// parameters Controls sets.
std::shared_ptr<const platform::AnimatorController> HexCharacterAnimator();

struct HexCharacterMasks {
  platform::LayerMask ground;  // what the feet stand on
  platform::LayerMask tiles;   // what the bots' brains look for
};
HexCharacterMasks HexMasks();

// Templates: 0 varied looks, 1 one plain colour.
platform::Prefab HexPlayerTemplate();
platform::Prefab HexUnicolorPlayerTemplate();
platform::Prefab HexBotTemplate();
platform::Prefab HexUnicolorBotTemplate();

// Every this many-th bot in spawn order carries the simple AI brain instead of the tip-toe one:
// two of eleven.
inline constexpr std::size_t kSimpleBrainEvery = 5;

}  // namespace scenes
