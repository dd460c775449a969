#pragma once
// The characters of the crown chase: capsule beans driven by HexaPlayerController, each with its
// CatchCrown, a name over the head and a "head" anchor where the crown sits; the bots steer with
// AIHexa, the player with the joystick and an arrow at its feet that points at the crown.

#include <memory>
#include <string>

#include "arenas/catch_crown.h"
#include "content/character_art.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/math/vector3.h"
#include "platform/physics/layers.h"
#include "platform/render/animator_controller.h"

namespace scenes {

// Layers of the chase: everybody starts on the characters' layers (8 the player, 9 the bots); the
// holder goes to 16 and whoever it was robbed from to 17, so the chasers are 8, 9 and 17.
inline constexpr int kCrownHolderLayer = CatchCrown::kHolderLayer;
inline constexpr int kRobbedLayer = CatchCrown::kRobbedLayer;
void NameCrownLayers();

struct CrownMasks {
  platform::LayerMask owner;     // where holders are
  platform::LayerMask nonOwner;  // where chasers are
  platform::LayerMask tiles;     // what the bots' brains look for
};
CrownMasks CrownChaseMasks();

// How the characters move and chase. Each physics step moves a character by rate * 0.02 * 0.02,
// so a rate r is r * 0.02 units a second.
struct CrownTuning {
  // The player runs 6 units a second and the bots 6.9. Every bot's tile brain (below) keeps
  // cutting in with short steps toward the tile underfoot, which slows a bot to about the player's
  // pace on the whole, so the player can run down a bot holder and the chasers can run down the
  // player. With the bots at the player's speed the player, once crowned, was seldom caught (it
  // held the crown to the end in nine rounds of ten in 600 s autoplay runs).
  float playerSpeed = 300;
  float botSpeed = 345;
  // A hop of 2.4 units a second for half a second when leaving the ground, then a fall at 50 units
  // a second: from the floor's top (y 4) to the line below which a character is out (y -52) takes
  // about 1.1 s after the hop, so a faller is out 1.6 s after stepping off.
  float gravity = 2500;
  float jumpValue = 120;
  float jumpDuration = 0.5f;
  // Two bodies' widths: a chaser that has caught up takes the crown at its next look even when the
  // capsules glance off each other (at 1.3 the crown changed hands about three times a round).
  float stealRadius = 1.6f;
  // A bot holder runs from the nearest chaser within this distance: a third of the floor, so it
  // runs from those that are after it, not from the far side.
  float fleeRadius = 7.0f;
  // A bot without the crown goes for the holder anywhere on the floor.
  float searchRadius = 40.0f;
  // How often each participant looks (steal, chase, flee): often enough that a touch is a steal.
  float searchDelay = 0.25f;
  // The bots' tile brain: a wide cone of a few tiles ahead, taking in the tile underfoot. Its axes
  // are short (the goal point lies down on a tile, so most of the unit vector is vertical), and
  // looked at every 0.15 s it gets the last word for part of every chase look: a bot slows and
  // turns toward the floor under it, which keeps a fleeing holder from running straight off the
  // edge. At 0.4 s holders fled off the floor five or six times a round; at 0.15 s about once
  // every three rounds.
  float brainSearchDelay = 0.15f;
  float brainSearchRadius = 3.0f;
  float brainSearchAngle = 200.0f;
  // An airborne bot that has never seen a tile and is this far from the middle steers back.
  float stoppingDistance = 8.0f;
  // At or above zero a bot never heads off the floor on purpose, and nothing counts it down here
  // (the ranges are the same value, nothing draws from them): in the chase a bot leaves the round
  // only by running off while chasing or fleeing, and a bot that dropped out on purpose would only
  // hand the crown to someone at random.
  float suicideTimer = 0.0f;
};
CrownTuning CrownChaseTuning();

// Idle, run, hop, fall, land, steal (a short grab when the crown is taken) and dance, with the
// parameters HexaPlayerController sets.
std::shared_ptr<const platform::AnimatorController> CrownCharacterAnimator();

// The capsule, its centre at the root; the feet are half its height below.
inline constexpr float kCrownBodyRadius = 0.4f;
inline constexpr float kCrownBodyHeight = 1.1f;
// The crown's anchor over the root: on the head bone, at the top of the head.
inline constexpr float kHeadAnchorHeight = 0.42f;
// The name tag's place over the root, above the crown on a head.
inline constexpr float kCrownNameHeight = 0.95f;

struct CrownCharacterDef {
  std::string name;
  const content::CharacterLook* look = nullptr;
  platform::Vector3 position{};
  float yaw = 0;
  platform::GameObject* crown = nullptr;  // the arena's one crown
};

// The player: joystick input and the arrow toward the crown.
platform::GameObject& CreateCrownPlayer(platform::Engine& engine, const CrownCharacterDef& def);
// A bot with its tile brain.
platform::GameObject& CreateCrownBot(platform::Engine& engine, const CrownCharacterDef& def);

}  // namespace scenes
