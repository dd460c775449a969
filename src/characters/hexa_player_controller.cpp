/*
 * Drives a crown-chase body through its capsule: each physics step turns the Horizontal and
 * Vertical axes, written from outside, into movement, then a facing, then a death check. Move is a
 * small state machine of ground, hop and fall, kept in jumpTimer, jumpOnce and isFalling, and it
 * sets the animator's flags on the way. Animator calls do nothing until Start has resolved the
 * parameter ids. Clearing canMove, as Win does, halts movement, turning and the death check
 * together.
 */
#include "characters/hexa_player_controller.h"

#include "arenas/catch_crown.h"
#include "characters/name.h"
#include "core/fall_tracker.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"

using namespace platform;

namespace {
// Where the landing effect sits under the character, in its own space (as on PlayerController).
constexpr Vector3 kLandEffectPosition{-0.00714285f, -0.7131429f, 0.02142838f};
// A bot's name tag hangs this high over its root.
constexpr float kBotNameHeight = 0.478f;
}  // namespace

void HexaPlayerController::Awake() {
  isPlayer_ = CompareTag("Player");
}

void HexaPlayerController::Start() {
  rb = GetComponent<Rigidbody>();
  crown = GetComponent<CatchCrown>();
  animator = gameObject().GetComponentInChildren<Animator>();
  if (animator) {
    animatorIds_ = {
        .isMoving = animator->ParameterId("isMoving"),
        .isFalling = animator->ParameterId("isFalling"),
        .isJumping = animator->ParameterId("isJumping"),
        .jumpToAir = animator->ParameterId("jumpToAir"),
        .steal = animator->ParameterId("steal"),
        .dance = animator->ParameterId("dance"),
    };
  }
  canMove = true;
}

void HexaPlayerController::FixedUpdate() {
  if (!canMove) return;
  const float dt = Time::fixedDeltaTime();
  Move(dt);
  Rotate();
  CheckDie();
}

// A missing parameter was logged when its id was resolved; no need to log it every step.
void HexaPlayerController::SetAnimatorBool(int id, bool value) {
  if (animator && id >= 0) animator->SetBool(id, value);
}

void HexaPlayerController::SetAnimatorTrigger(int id) {
  if (animator && id >= 0) animator->SetTrigger(id);
}

void HexaPlayerController::Move(float dt) {
  // The axes are not normalised: at speed 2 an input of (1, 1) would give a rate of about 2.83,
  // not 2.
  moveDirection = Vector3{Horizontal, 0, Vertical} * speed;
  if (characterController && characterController->isGrounded()) {
    SetAnimatorBool(animatorIds_.isMoving, Vertical != 0 || Horizontal != 0);
    SetAnimatorBool(animatorIds_.isFalling, false);
    // Set only once a hop has run out, so touching down during the hop itself plays no landing
    // effect.
    if (isFalling) {
      isFalling = false;
      if (isPlayer_) {
        if (!landEffect && landEffectPrefab) {
          GameObject& effect = Instantiate(landEffectPrefab, &transform());
          effect.transform().SetLocalPosition(kLandEffectPosition);
          landEffect = effect.GetComponentInChildren<ParticleSystem>();
        }
        if (landEffect) landEffect->Play();
      }
    }
    jumpOnce = false;
    jumpTimer = 0;
  } else if (jumpTimer < jumpDuration) {
    // No hop starts in the level's first half second, so a body that begins in the air sinks;
    // jumpTimer runs on meanwhile and uses up hop time.
    if (!jumpOnce && Time::timeSinceLevelLoad() > 0.5f) {
      jumpOnce = true;
      SetAnimatorBool(animatorIds_.isJumping, true);
    }
    jumpTimer += dt;
  } else {
    SetAnimatorBool(animatorIds_.isJumping, false);
    SetAnimatorBool(animatorIds_.isFalling, true);
    SetAnimatorTrigger(animatorIds_.jumpToAir);
    isFalling = true;
    jumpOnce = false;
  }
  // With the default 80 and a step of 0.02 s this ends as 80 * 0.02 * 0.02 = 0.032 units, up
  // during the hop and down otherwise, on the ground too.
  moveDirection.y = jumpOnce ? jumpValue : -gravity;
  moveDirection = moveDirection * dt;
  if (characterController) characterController->Move(moveDirection * dt);
}

void HexaPlayerController::Rotate() {
  // Without input the last facing stays; looking at its own position would give no direction.
  if (Horizontal == 0 && Vertical == 0) return;
  transform().LookAt(transform().position() + Vector3{Horizontal, 0, Vertical});
}

void HexaPlayerController::CheckDie() {
  if (transform().position().y < kDeathHeight && !isDied) Die();
}

void HexaPlayerController::Die() {
  // Set first, so that CheckDie cannot start a second death.
  isDied = true;
  if (!isPlayer_) FallTracker::NoteFall(gameObject());
  if (crown) crown->OnDeath();
  gameObject().SetActive(false);
}

void HexaPlayerController::Steal() {
  SetAnimatorTrigger(animatorIds_.steal);
}

void HexaPlayerController::Win() {
  gravity = 0;
  canMove = false;
  SetAnimatorTrigger(animatorIds_.dance);
}

void HexaPlayerController::SetName(const std::string& newName, bool isBot) {
  if (isBot && GameManager::Instance && !GameManager::Instance->NamesOn()) return;
  charName = gameObject().GetComponentInChildren<Name>();
  if (charName) {
    charName->SetName(newName);
    return;
  }
  if (!namePrefab) return;
  // The tag must hang under the character before SetName runs, because Name picks its colours by
  // its parent's tag.
  GameObject& tag = Instantiate(namePrefab, &transform());
  charName = tag.GetComponent<Name>();
  if (charName) charName->SetName(newName);
  if (isBot) {
    const Vector3 local = tag.transform().localPosition();
    tag.transform().SetLocalPosition({local.x, kBotNameHeight, local.z});
  }
}
