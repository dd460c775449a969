/*
 * Runs a fuse frame by frame and, once it is spent, pushes nearby bodies, plays the effects and
 * destroys its own object, all in a single call of Explode.
 */
#include "characters/bomb.h"

#include "core/fx_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void Bomb::Update() {
  // The frame that brings the timer to zero or below only counts; the blast follows on the next
  // Update. A bombTime of 0 explodes on the first.
  if (bombTime > 0) {
    bombTime -= Time::deltaTime();
  } else {
    Explode();
  }
}

void Bomb::Explode() {
  const Vector3 centre = transform().position();
  for (Collider* collider : Physics::OverlapSphere(centre, explosionRadius, LayerMask::Everything())) {
    if (!collider->CompareTag("Player")) continue;
    if (Rigidbody* body = collider->gameObject().GetComponent<Rigidbody>()) {
      const Vector3 away = (collider->transform().position() - centre).normalized();
      // The direction has unit length, so the push is equally strong near the centre and at the
      // edge.
      body->AddForce(away * explosionStrength, ForceMode::Impulse);
    }
  }
  if (blastFX) {
    if (FXManager* fx = FXManager::instance.get()) fx->SpawnFX(transform(), Vector3::zero(), blastFX);
  }
  if (blastSfx) {
    SoundManager* sounds = SoundManager::instance.get();
    if (sounds && sounds->sfxSource) sounds->sfxSource->PlayOneShot(blastSfx);
  }
  Destroy(gameObject());
}
