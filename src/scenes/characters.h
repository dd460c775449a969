#pragma once
// The characters of the kick-them-off arena: the animator every character plays, and the player's
// and the bots' templates (body, controller, brain or joystick input, model, effects, name tag).

#include <memory>

#include "content/character_art.h"
#include "platform/core/prefab.h"
#include "platform/render/animator_controller.h"

namespace scenes {

// Layers of the characters; the player's kick looks for bodies on the bot layer.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kBotLayer = 9;
void NameCharacterLayers();

// How the characters move. Each physics step moves a character by rate * 0.02 * 0.02, so a rate r
// is r * 0.02 units per second: the player walks 6 units a second, bots 3.6, everybody hops at
// 2.4 units a second for half a second when leaving the ground and falls at 50 units a second, so
// that a character walking off the island (top at y 9) reaches the death line (y -70) about two
// seconds later, hop included, and the round's result follows soon after. A hop's 1.2 units come
// back down within two steps.
struct CharacterTuning {
  float speed = 300;
  float gravity = 2500;
  float jumpValue = 120;
  float jumpDuration = 0.5f;
  // A kick adds force / mass = 12.5 units a second of knock-back, which fades by a tenth each step:
  // about 2.5 units of slide, so a bot near the middle takes three kicks or so to go over the edge.
  float kickRadius = 1.5f;
  float mass = 3.2f;
  float kickCooldown = 0.6f;
  float kickForce = 40;
};
CharacterTuning PlayerTuning();
CharacterTuning BotTuning();

// Idle, run, hop, fall, kick (its strike calls KickPlayers 40 % into the clip) and dance.
std::shared_ptr<const platform::AnimatorController> CharacterAnimator();
// The states both character animators share, Idle first: standing, running, the jump, the fall and
// the landing, with their parameters (isMoving, isFalling, isJumping, jumpToAir) and transitions.
void AddLocomotion(platform::AnimatorControllerBuilder& b);

// The player's character as a bean in a skin look (a catalogue index) or as a stick figure, with
// joystick input. The scene's CharacterMeshManager dresses it in the stored skin.
platform::Prefab PlayerTemplate(int skinLook = 0);
platform::Prefab StickPlayerTemplate(platform::Color color);
// A bot with the wandering brain, in the skin look, or in a random one when the scene has a
// CharacterMeshManager.
platform::Prefab BotTemplate(int skinLook);

}  // namespace scenes
