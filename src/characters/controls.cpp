/*
 * Moves a player or bot from the Horizontal and Vertical axes, and handles its animation, kicks
 * and death. Update tests for death, moves, turns and only then probes the ground, so Move works
 * with the onGround value of the frame before. A kick is spread over time: DetectParticipants
 * stores the colliders in reach and starts KickTrigger, which sets off the animation, while the
 * blow lands when the message "Kick" arrives. Start has to run first, as it sets isPlayer_ and the
 * animator ids the other methods rely on.
 */
#include "characters/controls.h"

#include <cstddef>

#include "characters/mesh_manager.h"
#include "characters/power_ups.h"
#include "core/events_manager.h"
#include "core/fall_tracker.h"
#include "core/fx_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "services/appmetrica_analytics.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

void PlayOnce(const Ref<AudioClip>& clip) {
  // Without a sound manager or its source the clip is skipped, so callers need not check for
  // either.
  SoundManager* sounds = SoundManager::instance.get();
  if (sounds && sounds->sfxSource) sounds->sfxSource->PlayOneShot(clip);
}

void Spawn(const Transform& where, const Vector3& offset, const Prefab& fx) {
  if (FXManager::instance) FXManager::instance->SpawnFX(where, offset, fx);
}

}  // namespace

void Controls::Start() {
  isPlayer_ = CompareTag("Player");
  rb = gameObject().GetComponent<Rigidbody>();
  animator = gameObject().GetComponentInChildren<Animator>();
  if (animator) {
    // Looked up by name once, as Move uses several of these ids every frame. Their later uses sit
    // behind the same animator check.
    isMovingId_ = animator->ParameterId("isMoving");
    isFallingId_ = animator->ParameterId("isFalling");
    isJumpingId_ = animator->ParameterId("isJumping");
    landToGroundId_ = animator->ParameterId("landToGround");
    kickId_ = animator->ParameterId("kick");
    danceId_ = animator->ParameterId("dance");
  }
  if (EventsManager* hub = EventsManager::instance.get()) {
    hub->OnGameStart.Subscribe(Listener::Of(this, &Controls::OnGameStarted));
    hub->OnWinGame.Subscribe(Listener::Of(this, &Controls::OnWin));
  }
  if (MeshManager* skins = MeshManager::instance.get()) {
    skins->InitializeRandomSkin(gameObject(), pack);
    // Only the player's character takes the stored skin; the bots keep their random ones.
    if (pack == Constants::CharacterPacks::HyperCasual)
      skins->ApplySkin(Prefs::GetInt("CurrentSkinIndex", 0));
  }
}

void Controls::Update() {
  if (!canMove) return;
  DeathCheck();
  // A character that has just died stops here: its object is inactive.
  if (!gameObject().activeInHierarchy()) return;
  Move();
  Rotate();
  GroundCheck();
  if (canKick) DetectParticipants();
}

void Controls::FixedUpdate() {
  // Not gated by canMove, so the pull also acts before the round starts. As a plain force it
  // accelerates a heavier body less.
  if (rb) rb->AddForce(Physics::gravity() * gravity, ForceMode::Force);
}

void Controls::OnMessage(std::string_view method) {
  if (method == "Kick") Kick();
}

void Controls::OnGameStarted() {
  canMove = true;
}

void Controls::OnWin() {
  if (!isPlayer_) return;
  if (animator) animator->SetTrigger(danceId_);
  // A kinematic body ignores forces, so neither the pull in FixedUpdate nor a kick can move the
  // dancing winner.
  if (rb) rb->SetIsKinematic(true);
  canMove = false;
}

void Controls::onDeath() {
  // Dropping both subscriptions keeps a win announced after the player's death from starting the
  // dance.
  if (EventsManager* hub = EventsManager::instance.get()) {
    hub->OnGameStart.Unsubscribe(Listener::Of(this, &Controls::OnGameStarted));
    hub->OnWinGame.Unsubscribe(Listener::Of(this, &Controls::OnWin));
  }
  if (UIManager::instance) UIManager::instance->OnDeath();
  if (AppmetricaAnalytics::Instance) AppmetricaAnalytics::Instance->SendLevelFinishEvent("loose");
}

void Controls::DeathCheck() {
  if (transform().position().y < kDeathHeight) Die();
}

void Controls::Move() {
  const float dt = Time::deltaTime();
  if (isPlayer_) {
    // The player runs along its own forward axis all the time; its steering axes only turn it, in
    // Rotate.
    transform().Translate({0, 0, speed * dt}, Space::Self);
  } else {
    // Bots walk along world axes, and the vector is not normalized: (0.5, 0.8) has length 0.94 and
    // so moves at 94 percent of speed.
    moveDirection = {Horizontal, 0, Vertical};
    transform().Translate(moveDirection * speed * dt, Space::World);
  }

  // On the ground the counter is held at 0, so the first airborne frame takes it below zero and
  // fires the jump impulse. With a jumpCooldown of 1 and frames of 0.02 s, another impulse follows
  // about 50 frames later if the character is still in the air.
  jumpCounter -= dt;
  if (onGround) {
    if (animator) {
      animator->SetBool(isMovingId_, true);
      animator->SetBool(isFallingId_, false);
      animator->SetBool(isJumpingId_, false);
      animator->SetTrigger(landToGroundId_);
    }
    jumpCounter = 0;
  } else if (jumpCounter > 0) {
    if (animator) animator->SetBool(isJumpingId_, true);
  } else {
    if (rb) rb->AddForce(Vector3::up() * jumpForce, ForceMode::Impulse);
    jumpCounter = jumpCooldown;
  }
}

void Controls::Rotate() {
  const float dt = Time::deltaTime();
  if (isPlayer_) {
    // Two separate turns: pushing the stick up turns right just as pushing it right does.
    transform().Rotate({0, Horizontal * turnSpeed * dt, 0}, Space::World);
    transform().Rotate({0, Vertical * turnSpeed * dt, 0}, Space::World);
  } else if (Horizontal != 0 || Vertical != 0) {
    // Reached only with a nonzero axis: with both at zero the point to look at would be the bot's
    // own position, so it keeps its last facing instead.
    transform().LookAt(transform().position() + Vector3{Horizontal, 0, Vertical});
  }
}

void Controls::GroundCheck() {
  const Vector3 feet = origin ? origin->position() : transform().position();
  onGround = Physics::CheckSphere(feet, collisionRadius, groundLayer);
}

void Controls::DetectParticipants() {
  const Vector3 feet = origin ? origin->position() : transform().position();
  const std::vector<Collider*> inReach = Physics::OverlapSphere(feet, kickRadius, participantsLayer);
  const Transform& ownRoot = transform().root();
  const Vector3 position = transform().position();
  const Vector3 facing = transform().forward();
  int candidates = 0;
  for (Collider* collider : inReach) {
    // Anything under the same root counts as part of this character, so its own colliders never
    // start a kick.
    if (&collider->transform().root() == &ownRoot) continue;
    const Vector3 toward = (collider->transform().position() - position).normalized();
    // Half the angle to each side: a kickSearchAngle of 90 accepts targets less than 45 degrees
    // off the facing.
    if (Vector3::Angle(facing, toward) < kickSearchAngle / 2) ++candidates;
  }
  if (candidates > 0 && kickCounter <= 0) {
    kickCounter = kickCooldown;
    StartCoroutine(KickTrigger());
    // Stores everything in reach, not just the candidates in the cone, so a kick started by one
    // character ahead can also strike a tagged one behind.
    Objects.assign(inReach.begin(), inReach.end());
  }
  kickCounter -= Time::deltaTime();
}

Routine Controls::KickTrigger() {
  co_await WaitForSeconds{kickDelay};
  if (animator) animator->SetTrigger(kickId_);
}

void Controls::Kick() {
  for (const Ref<Collider>& entry : Objects) {
    Collider* collider = entry.get();
    // Time has passed since the list was filled, so an entry may be gone by now. The list can also
    // hold this character's own collider.
    if (!collider || &collider->gameObject() == &gameObject()) continue;
    if (!collider->CompareTag("Player") && !collider->CompareTag("Bot")) continue;
    GameObject& target = collider->gameObject();
    Controls* controls = target.GetComponent<Controls>();
    const Vector3 direction = collider->transform().position() - transform().position();
    FXManager* fx = FXManager::instance.get();
    if (fx) Spawn(collider->transform(), Vector3::zero(), fx->kickHitFX);
    const PowerUps* effects = target.GetComponent<PowerUps>();
    // Immunity only takes away the push; the hit effect, the strike note and the player's cash
    // effect still happen.
    const float force = effects && effects->kickImmunity ? 0 : kickForce;
    if (controls) {
      // Falls back to a lookup when the target's own rb is not set, as before its Start has run.
      if (Rigidbody* body = controls->rb ? controls->rb.get() : target.GetComponent<Rigidbody>()) {
        KickImpact(*body, direction.normalized(), force);
      }
      if (isPlayer_ && target.CompareTag("Bot")) FallTracker::NoteStrike(controls->gameObject());
    }
    if (isPlayer_) {
      if (fx) Spawn(collider->transform(), {0, 1.5f, 0}, fx->cashFX);
      if (SoundManager::instance) PlayOnce(SoundManager::instance->kick_SFX);
    }
  }
  // Emptied entries are skipped above, so another "Kick" message before the next detection strikes
  // nobody.
  for (Ref<Collider>& entry : Objects) entry = {};
}

void Controls::KickImpact(Rigidbody& obj, const Vector3& dir, float force) {
  // The direction was normalized before its height is dropped here, so a slanted kick pushes less:
  // (0.6, 0.8, 0) with a force of 10 gives 6 along X.
  obj.AddForce(Vector3{dir.x, 0, dir.z} * force, ForceMode::Impulse);
}

void Controls::Die() {
  if (isPlayer_) {
    if (SoundManager::instance) PlayOnce(SoundManager::instance->waterSplash_SFX);
    onDeath();
  } else {
    FallTracker::NoteFall(gameObject());
    if (UIManager* hud = UIManager::instance.get()) {
      hud->UpdateBotCount();
      hud->WinCheck();
    }
  }
  if (FXManager* fx = FXManager::instance.get()) {
    const std::size_t at = static_cast<std::size_t>(fx->splashNum);
    // The sign is tested on the original number because a negative one turns huge in the unsigned
    // cast. An index outside the list means no splash.
    if (fx->splashNum >= 0 && at < fx->splashFX.size()) {
      Spawn(origin ? *origin : transform(), Vector3::zero(), fx->splashFX[at]);
    }
  }
  // Comes last, after the effects have read the character's position. An inactive object gets no
  // further Update, so the height test cannot call Die again.
  gameObject().SetActive(false);
}
