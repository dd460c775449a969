#pragma once
// PlayerController: moves one character of the kick-them-off rounds (the player's or a bot's) with a
// capsule mover. It walks along its two input axes, hops whenever it leaves the ground, then falls
// at a constant rate, dies below a fixed height, dances on a win and, for the player, kicks the
// bots in reach. The axes come from PlayerInput (the player) or a bot brain.
//
// Motion note: each physics step moves the character by rate * dt * dt (the step length is
// applied twice), so `speed`, `gravity` and `jumpValue` are tuned against that: a rate r gives
// r * 0.02 units per second at the 50 Hz physics step.

#include <string>

#include "core/constants.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"
#include "platform/physics/layers.h"

namespace platform {
class Animator;
class CharacterController;
class ParticleSystem;
}  // namespace platform
class Kick;
class Name;

class PlayerController : public platform::Behaviour {
 public:
  // The height below which a character is out of the round.
  static constexpr float kDeathHeight = -70;

  float Horizontal = 0;
  float Vertical = 0;
  float speed = 2;
  float gravity = 80;
  float jumpValue = 80;
  float jumpDuration = 0.5f;
  platform::Ref<platform::AudioClip> jumpSfx;
  platform::Ref<platform::AudioClip> wohooSfx;
  platform::Ref<platform::ParticleSystem> smokeEffect;
  platform::Prefab lavaEffect;
  platform::Prefab landEffectPrefab;
  platform::Prefab flyingEffectPrefab;
  platform::Prefab namePrefab;
  Constants::CharacterPacks characterPack = Constants::CharacterPacks::HyperCasual;
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::CharacterController> characterController;
  platform::Vector3 moveDirection;
  float jumpTimer = 0;
  bool jumpOnce = false;
  bool canMove = false;
  float smokeEffectTimer = 2;
  bool isFalling = false;
  platform::Ref<platform::ParticleSystem> landEffect;
  platform::Ref<platform::ParticleSystem> flyingEffect;
  platform::Ref<Name> charName;
  bool isDied = false;
  std::string skinName = "bandit";
  platform::Vector3 impact;
  float radius = 1.5f;
  float mass = 3;
  float kickCooldown = 0.6f;
  platform::LayerMask botLayer;
  float kickCounter = 2;
  platform::Ref<Kick> kick;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  void StartMove() { canMove = true; }
  void InitializeSkin(const std::string& s);
  void SetName(const std::string& newName, bool isBot);
  void AddImpact(platform::Vector3 dir, float force);
  void Die();

 private:
  void Move(float dt);
  void Rotate();
  void KickStep(float dt);
  void CheckDie();
  void PlayWohooSfx();
  void Win();
  bool PerformanceMode() const;
  void SetAnimatorBool(int id, bool value);
  void SetAnimatorTrigger(int id);

  // The animator's parameters this sets every step, resolved once at Start; -1 for one the
  // animator lacks, or when there is no animator.
  struct AnimatorIds {
    int isMoving = -1;
    int isFalling = -1;
    int isJumping = -1;
    int jumpToAir = -1;
    int kick = -1;
    int dance = -1;
  };
  AnimatorIds animatorIds_;
  // A character's tag is set by its template and never changes, so it is read once, on waking.
  bool isPlayer_ = false;
  bool isBot_ = false;
};
