#pragma once
// HexaPlayerController: the capsule body of a crown-chase character (the player's or a bot's). It
// walks, hops when it leaves the ground, falls at a constant rate and faces where it goes exactly
// like PlayerController, but it never kicks, plays no sounds or flying effects, raises no events,
// moves from its first physics step, and below its death height hands its death to its CatchCrown
// and is switched off (not destroyed).
//
// Motion note: as with PlayerController, each physics step moves the character by rate * dt * dt.

#include <string>

#include "core/constants.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"

namespace platform {
class Animator;
class CharacterController;
class ParticleSystem;
class Rigidbody;
}  // namespace platform
class CatchCrown;
class Name;

class HexaPlayerController : public platform::Behaviour {
 public:
  // The height below which a crown-chase character is out.
  static constexpr float kDeathHeight = -52;

  float Horizontal = 0;
  float Vertical = 0;
  float speed = 2;
  float gravity = 80;
  float jumpValue = 80;
  float jumpDuration = 0.5f;
  platform::Ref<platform::AudioClip> jumpSfx;   // carried, not played
  platform::Ref<platform::AudioClip> wohooSfx;  // carried, not played
  platform::Ref<platform::ParticleSystem> smokeEffect;  // carried, not played
  platform::Prefab lavaEffect;                          // carried, not made
  platform::Prefab landEffectPrefab;
  platform::Prefab flyingEffectPrefab;  // carried, not made
  platform::Prefab namePrefab;
  Constants::CharacterPacks characterPack = Constants::CharacterPacks::HyperCasual;
  platform::Ref<platform::Animator> animator;
  // Set by the character's template.
  platform::Ref<platform::CharacterController> characterController;
  platform::Vector3 moveDirection;
  float jumpTimer = 0;
  bool jumpOnce = false;
  bool canMove = false;
  float smokeEffectTimer = 2;  // carried, not used
  bool isFalling = false;
  platform::Ref<platform::ParticleSystem> landEffect;
  platform::Ref<platform::ParticleSystem> flyingEffect;  // carried, not used
  platform::Ref<Name> charName;
  bool isDied = false;
  std::string skinName = "bandit";
  platform::Ref<CatchCrown> crown;
  platform::Ref<platform::Rigidbody> rb;  // found at start; the body moves by its capsule

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void Steal();
  void Die();
  // Stands still and dances: the player's body at the end of a won round.
  void Win();
  void StartMove() { canMove = true; }
  // Keeps the name only: the crown chase shows the template's look.
  void InitializeSkin(const std::string& s) { skinName = s; }
  void SetName(const std::string& newName, bool isBot);

 private:
  void Move(float dt);
  void Rotate();
  void CheckDie();
  void SetAnimatorBool(int id, bool value);
  void SetAnimatorTrigger(int id);

  // Resolved once at Start; -1 for a parameter the animator lacks, or when there is none.
  struct AnimatorIds {
    int isMoving = -1;
    int isFalling = -1;
    int isJumping = -1;
    int jumpToAir = -1;
    int steal = -1;
    int dance = -1;
  };
  AnimatorIds animatorIds_;
  bool isPlayer_ = false;
};
