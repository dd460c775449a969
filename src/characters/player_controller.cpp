/*
 * Runs a character's capsule in fixed steps: movement with an automatic hop, turning, kicking and
 * shoves, then the death check. A kick spans two classes: KickStep starts the animation and hands
 * the bots in reach to Kick, whose animation event later calls AddImpact on each bot's own
 * controller, and that bot's KickStep plays the shove out. The player and the bots share this
 * code, and the tags read in Awake decide who gets sounds, kicks and which death event. A win
 * arrives through EventManager while the component is enabled.
 */
#include "characters/player_controller.h"

#include "characters/camera_follow.h"
#include "characters/character_mesh_manager.h"
#include "characters/kick.h"
#include "characters/name.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/fall_tracker.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"

using namespace platform;

namespace {
// Where the landing and flying effects sit under the character, in its own space.
constexpr Vector3 kLandEffectPosition{-0.00714285f, -0.7131429f, 0.02142838f};
constexpr Vector3 kFlyingEffectPosition{-0.01833339f, -0.6625f, -0.008333126f};
// A bot's name tag hangs this high over its root.
constexpr float kBotNameHeight = 0.478f;
}  // namespace

void PlayerController::Awake() {
  isPlayer_ = CompareTag("Player");
  isBot_ = CompareTag("Bot");
}

void PlayerController::Start() {
  kick = gameObject().GetComponentInChildren<Kick>();
  animator = gameObject().GetComponentInChildren<Animator>();
  characterController = gameObject().GetComponent<CharacterController>();
  if (animator) {
    animatorIds_ = {
        .isMoving = animator->ParameterId("isMoving"),
        .isFalling = animator->ParameterId("isFalling"),
        .isJumping = animator->ParameterId("isJumping"),
        .jumpToAir = animator->ParameterId("jumpToAir"),
        .kick = animator->ParameterId("kick"),
        .dance = animator->ParameterId("dance"),
    };
  }
  if (isPlayer_) {
    if (auto* follow = FindObjectOfType<CameraFollow>()) follow->SetTarget(transform());
  }
}

void PlayerController::OnEnable() {
  EventManager::Listen(EventKind::ON_WIN, Listener::Of(this, &PlayerController::Win));
}

void PlayerController::OnDisable() {
  // Must name the same object and method as in OnEnable for the listener to be matched.
  EventManager::Unlisten(EventKind::ON_WIN, Listener::Of(this, &PlayerController::Win));
}

void PlayerController::FixedUpdate() {
  // This also freezes the kick cooldown and any shove still in progress, and a body below the
  // death height does not die meanwhile.
  if (!canMove) return;
  const float dt = Time::fixedDeltaTime();
  Move(dt);
  Rotate();
  KickStep(dt);
  CheckDie();
}

bool PlayerController::PerformanceMode() const {
  return GameManager::Instance && GameManager::Instance->PerformanceMode();
}

// A missing parameter was logged when its id was resolved; no need to log it every step.
void PlayerController::SetAnimatorBool(int id, bool value) {
  if (animator && id >= 0) animator->SetBool(id, value);
}

void PlayerController::SetAnimatorTrigger(int id) {
  if (animator && id >= 0) animator->SetTrigger(id);
}

void PlayerController::Move(float dt) {
  moveDirection = Vector3{Horizontal, 0, Vertical} * speed;
  if (characterController && characterController->isGrounded()) {
    SetAnimatorBool(animatorIds_.isMoving, Vertical != 0 || Horizontal != 0);
    SetAnimatorBool(animatorIds_.isFalling, false);
    // isFalling is set only after a hop has run its full time, so a landing during the hop skips
    // the effect. The effect is made at the first landing and then reused.
    if (isFalling) {
      isFalling = false;
      if (isPlayer_) {
        if (!landEffect && landEffectPrefab) {
          GameObject& effect = Instantiate(landEffectPrefab, &transform());
          effect.transform().SetLocalPosition(kLandEffectPosition);
          landEffect = effect.GetComponentInChildren<ParticleSystem>();
        }
        if (landEffect) landEffect->Play();
        if (flyingEffect) flyingEffect->Stop();
      }
    }
    jumpOnce = false;
    // Gives the next step off an edge a full hop of jumpDuration again.
    jumpTimer = 0;
    if (!PerformanceMode()) {
      // Counts only time on the ground, so puffs of smoke come after 2 to 3 seconds of standing or
      // running, not of flight.
      smokeEffectTimer -= dt;
      if (smokeEffectTimer < 0) {
        if (smokeEffect) smokeEffect->Play();
        smokeEffectTimer = Random::Range(2.0f, 3.0f);
      }
    }
  } else if (jumpTimer < jumpDuration) {
    // jumpOnce lets the sounds start once per hop, though this branch runs every step. In the
    // level's first half second no hop starts, but jumpTimer still advances.
    if (!jumpOnce && Time::timeSinceLevelLoad() > 0.5f) {
      jumpOnce = true;
      SetAnimatorBool(animatorIds_.isJumping, true);
      if (isPlayer_) {
        // The shout is due a second later; PlayWohooSfx then checks that the character is still
        // off the ground, so a short hop stays without it.
        Invoke(&PlayerController::PlayWohooSfx, 1);
        PlaySfx(jumpSfx);
      }
    }
    jumpTimer += dt;
  } else {
    SetAnimatorBool(animatorIds_.isJumping, false);
    SetAnimatorBool(animatorIds_.isFalling, true);
    SetAnimatorTrigger(animatorIds_.jumpToAir);
    isFalling = true;
    jumpOnce = false;
    if (!PerformanceMode() && isPlayer_) {
      if (!flyingEffect && flyingEffectPrefab) {
        GameObject& effect = Instantiate(flyingEffectPrefab, &transform());
        effect.transform().SetLocalPosition(kFlyingEffectPosition);
        flyingEffect = effect.GetComponentInChildren<ParticleSystem>();
      }
      // This branch repeats on every falling step, and the isPlaying check keeps the effect from
      // being restarted each time.
      if (flyingEffect && !flyingEffect->isPlaying()) flyingEffect->Play();
    }
  }
  // Down is the default, on the ground as well, so the capsule keeps being pressed onto the floor;
  // only a running hop turns the rate upward.
  moveDirection.y = jumpOnce ? jumpValue : -gravity;
  moveDirection = moveDirection * dt;
  if (characterController) characterController->Move(moveDirection * dt);
}

void PlayerController::PlayWohooSfx() {
  if (characterController && !characterController->isGrounded()) PlaySfx(wohooSfx);
}

void PlayerController::Rotate() {
  if (Horizontal == 0 && Vertical == 0) return;
  transform().LookAt(transform().position() + Vector3{Horizontal, 0, Vertical});
}

void PlayerController::KickStep(float dt) {
  // Only the player kicks, and only once the cooldown has run down: nobody else's reach is asked.
  if (kickCounter <= 0 && isPlayer_) {
    std::vector<Collider*> inReach = Physics::OverlapSphere(transform().position(), radius, botLayer);
    if (!inReach.empty()) {
      // The cooldown starts at the wind-up, not at the strike. With a cooldown of 1 and steps of
      // 0.02 s, the next search comes about 50 steps later.
      kickCounter = kickCooldown;
      SetAnimatorTrigger(animatorIds_.kick);
      // Replaces the list of the previous kick. The strike uses this snapshot, so a bot that
      // leaves the radius during the wind-up is still pushed, and one that enters it is not.
      if (kick) kick->tempObjs.assign(inReach.begin(), inReach.end());
    }
  }
  // Unlike the walking rate, the shove is scaled by dt once, so impact is a true speed in units
  // per second. Below 0.2 the leftover no longer moves the body.
  if (impact.magnitude() > 0.2f && characterController) characterController->Move(impact * dt);
  // Fades the shove by a share per step: at 0.02 s that is 5 * 0.02 = 0.1, so 20 becomes 18, then
  // 16.2.
  impact = Vector3::Lerp(impact, Vector3::zero(), 5 * dt);
  kickCounter -= dt;
}

void PlayerController::AddImpact(Vector3 dir, float force) {
  Vector3 d = dir.normalized();
  // Flattened and then normalised again, so a height difference does not weaken the push: (3, 4,
  // 0) becomes (0.6, 0, 0) and then (1, 0, 0). Force 40 on mass 2 adds 20 to whatever shove is
  // still running.
  d.y = 0;
  impact = impact + d.normalized() * force / mass;
}

void PlayerController::CheckDie() {
  if (transform().position().y < kDeathHeight && !isDied) Die();
}

void PlayerController::Die() {
  // Set before anything else, so that a further CheckDie cannot raise the events twice.
  isDied = true;
  if (!PerformanceMode() && lavaEffect)
    Instantiate(lavaEffect, transform().position(), Quaternion::identity());
  // The events go out before Destroy, while the object can still be reached. A character with
  // neither tag dies without one.
  if (isPlayer_) {
    EventManager::Trigger(EventKind::ON_DIED);
    Debug::Log("ON DIED TRIGGERED");
  } else if (isBot_) {
    FallTracker::NoteFall(gameObject());
    EventManager::Trigger(EventKind::ON_BOT_DIED);
  }
  Destroy(gameObject());
}

void PlayerController::Win() {
  gravity = 0;
  // Ends the physics work from the next step on, so the dancer stays where it is.
  canMove = false;
  SetAnimatorTrigger(animatorIds_.dance);
}

void PlayerController::InitializeSkin(const std::string& s) {
  // Kept even when there is no mesh manager to apply it.
  skinName = s;
  if (CharacterMeshManager* skins = CharacterMeshManager::instance.get()) {
    skins->InitializeSkin(gameObject(), skinName, characterPack);
  }
}

void PlayerController::SetName(const std::string& newName, bool isBot) {
  // With names off, a bot's existing tag is left untouched as well; the player's name is set
  // regardless.
  if (isBot && GameManager::Instance && !GameManager::Instance->NamesOn()) return;
  charName = gameObject().GetComponentInChildren<Name>();
  if (charName) {
    charName->SetName(newName);
    return;
  }
  if (!namePrefab) return;
  GameObject& tag = Instantiate(namePrefab, &transform());
  charName = tag.GetComponent<Name>();
  if (charName) charName->SetName(newName);
  // Only a newly made bot tag is moved to this height; one already on the character returned above
  // and keeps its place.
  if (isBot) {
    const Vector3 local = tag.transform().localPosition();
    tag.transform().SetLocalPosition({local.x, kBotNameHeight, local.z});
  }
}
