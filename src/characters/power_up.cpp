/*
 * Turns the pickup and, when an object tagged "Player" enters its trigger, hands its effect to
 * that object's PowerUps. The sound, the poof, the order for a successor and the pickup's own
 * switch-off follow even if the object has no PowerUps.
 */
#include "characters/power_up.h"

#include "characters/power_up_manager.h"
#include "characters/power_ups.h"
#include "core/fx_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

using namespace platform;

void PowerUp::Update() {
  transform().Rotate({0, kSpinDegreesPerSecond * Time::deltaTime(), 0}, Space::Self);
}

void PowerUp::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (PowerUps* effects = other.gameObject().GetComponent<PowerUps>()) {
    switch (powerup) {
      case Constants::PowerUps::Shrink:
        effects->Shrink();
        break;
      case Constants::PowerUps::Expand:
        effects->Expand();
        break;
      case Constants::PowerUps::ShootFront:
        // The shoot methods leave powerupTimer alone, whereas Shrink and Expand set it themselves,
        // so the two shooting cases start it here.
        effects->ShootProjectileFront();
        effects->powerupTimer = effects->powerupTime;
        break;
      case Constants::PowerUps::Shoot4Direction:
        effects->ShootProjectileFourDirections();
        effects->powerupTimer = effects->powerupTime;
        break;
    }
  }
  SoundManager* sounds = SoundManager::instance.get();
  if (sounds && sounds->sfxSource) sounds->sfxSource->PlayOneShot(sounds->pickUp_SFX);
  if (FXManager* fx = FXManager::instance.get()) fx->SpawnFX(transform(), Vector3::zero(), fx->magicPoofFX);
  // The delay runs as the manager's coroutine, not this object's, so switching the pickup off next
  // does not cancel it.
  if (PowerUpManager::instance) PowerUpManager::instance->SpawnRandomPowerUp();
  gameObject().SetActive(false);
}
