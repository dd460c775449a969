/*
 * Runs a timed effect on a character. A pickup calls one of the public methods, which set flags,
 * stats or a target scale; Update then counts powerupTimer down and keeps the effect going. Once
 * the timer is below zero, Update eases the scale back and ResetStats writes back the values that
 * Start saved.
 */
#include "characters/power_ups.h"

#include "characters/controls.h"
#include "characters/projectile.h"
#include "core/fall_tracker.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

namespace {

void PlayOnce(const Ref<AudioClip>& clip) {
  SoundManager* sounds = SoundManager::instance.get();
  if (sounds && sounds->sfxSource) sounds->sfxSource->PlayOneShot(clip);
}

}  // namespace

void PowerUps::Start() {
  controller = gameObject().GetComponent<Controls>();
  // Taken from the object itself: Controls finds its body in its own Start, which may run after this.
  body_ = gameObject().GetComponent<Rigidbody>();
  // The scale and stats found here are what ResetStats and the shrink back return to, so they must
  // be the character's own values by now.
  baseScale = transform().localScale();
  if (controller) {
    _kickRadius = controller->kickRadius;
    _kickForce = controller->kickForce;
    _speed = controller->speed;
  }
  if (body_) _mass = body_->mass();
}

void PowerUps::Update() {
  const float dt = Time::deltaTime();
  powerupTimer -= dt;
  if (powerupTimer >= 0) {
    // While shooting the scale stays where it is.
    if (shootFourDir) {
      ShootProjectileFourDirections();
      return;
    }
    // Tested after shootFourDir, so four-way fire wins when both flags are set.
    if (shootFront) {
      ShootProjectileFront();
      return;
    }
    // Covers a share of the remaining gap each frame, so the change slows as it nears the target:
    // speed 5 and a 0.02 s frame close 10% of it.
    transform().SetLocalScale(Vector3::Lerp(transform().localScale(), targetScale, speed * dt));
  } else {
    transform().SetLocalScale(Vector3::Lerp(transform().localScale(), baseScale, speed * dt));
    ResetStats();
  }
}

void PowerUps::Shrink() {
  kickImmunity = true;
  powerupTimer = powerupTime;
  targetScale = shrinkScale;
  if (SoundManager::instance) PlayOnce(SoundManager::instance->shrink_SFX);
}

void PowerUps::Expand() {
  kickImmunity = true;
  powerupTimer = powerupTime;
  if (controller) {
    controller->kickRadius = kExpandKickRadius;
    controller->kickForce = kExpandKickForce;
  }
  if (body_) body_->SetMass(kExpandMass);
  targetScale = expandScale;
  if (SoundManager::instance) PlayOnce(SoundManager::instance->grow_SFX);
}

void PowerUps::ShootProjectileFront() {
  shootFront = true;
  // Fires at once when no recoil is left. Otherwise the call only counts down: with 0.02 s frames,
  // 13 calls bring 0.25 to -0.01 and the 14th fires, 0.28 s after the last shot.
  if (recoilTimer <= 0) {
    if (!muzzlePoints.empty() && muzzlePoints.front()) Fire(*muzzlePoints.front());
    recoilTimer = kRecoil;
  } else {
    recoilTimer -= Time::deltaTime();
  }
}

void PowerUps::ShootProjectileFourDirections() {
  shootFourDir = true;
  if (recoilTimer <= 0) {
    for (const Ref<Transform>& muzzle : muzzlePoints) {
      if (muzzle) Fire(*muzzle);
    }
    recoilTimer = kRecoil;
  } else {
    recoilTimer -= Time::deltaTime();
  }
}

// Runs every frame while no effect is active, so a lasting change to these stats must go into the
// saved fields, or it is overwritten on the next frame.
void PowerUps::ResetStats() {
  kickImmunity = false;
  if (controller) {
    controller->kickRadius = _kickRadius;
    controller->kickForce = _kickForce;
    controller->speed = _speed;
  }
  if (body_) body_->SetMass(_mass);
  shootFront = false;
  shootFourDir = false;
}

void PowerUps::Fire(const Transform& muzzle) {
  if (!bulletPrefab) return;
  GameObject& shot = Instantiate(bulletPrefab, muzzle.position(), muzzle.rotation());
  if (auto* projectile = shot.GetComponent<Projectile>()) projectile->fromPlayer = CompareTag("Player");
  Destroy(shot, kShotLifetime);
}
