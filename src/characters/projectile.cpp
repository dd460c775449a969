/*
 * Moves a shot along its own z axis and, when something enters its trigger, pushes a bot, credits
 * the player and switches the shot off. PowerUps::Fire sets fromPlayer and schedules the
 * destruction, so a spent shot stays inactive until then.
 */
#include "characters/projectile.h"

#include "core/fall_tracker.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void Projectile::Update() {
  transform().Translate({0, 0, speed * Time::deltaTime()}, Space::Self);
}

void Projectile::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Bot")) {
    if (Rigidbody* body = other.gameObject().GetComponent<Rigidbody>()) {
      // Not normalised: the farther apart the centres, the harder the push.
      body->AddForce((other.transform().position() - transform().position()) * force, ForceMode::Impulse);
    }
    // Credited even when the bot has no Rigidbody to push.
    if (fromPlayer) FallTracker::NoteStrike(other.gameObject());
  }
  gameObject().SetActive(false);
  SoundManager* sounds = SoundManager::instance.get();
  if (sounds && sounds->sfxSource) sounds->sfxSource->PlayOneShot(sounds->hit_SFX);
}
