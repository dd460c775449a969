/*
 * Collisions and trigger entries both end in Launch, which adds two forces to the other object's
 * rigid body; objects without one are left alone.
 */
#include "characters/pad.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace platform;

void Pad::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject) Launch(*collision.gameObject);
}

void Pad::OnTriggerEnter(Collider& other) {
  Launch(other.gameObject());
}

void Pad::Launch(GameObject& other) {
  Rigidbody* body = other.GetComponent<Rigidbody>();
  if (!body) return;
  // Ordinary forces: they act over the next physics step only.
  body->AddForce(Vector3::up() * jumpForce, ForceMode::Force);
  // The direction is the launched body's own forward, so turning the pad does not aim it.
  body->AddForce(other.transform().forward() * forwardForce, ForceMode::Force);
}
