/*
 * Spins the prop Obj while bobbing its own object, from a base position that Start takes once.
 */
#include "scenery/animate_object.h"

#include <cmath>

#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

using namespace platform;

void AnimateObject::Start() {
  if (Obj) {
    positionOrigin = Obj->transform().position();
  } else {
    // Scene data without its prop: bob in place rather than jump to the world's origin.
    Debug::LogWarning(gameObject().name() + ": AnimateObject has no Obj; bobbing about its own position");
    positionOrigin = transform().position();
  }
}

void AnimateObject::Update() {
  if (rotate) RotateObject();
  if (move) MoveObject();
}

void AnimateObject::RotateObject() {
  if (!Obj) return;
  Obj->transform().Rotate(Vector3{0, 0, rotateSpeed * Time::deltaTime()}, Space::Self);
}

void AnimateObject::MoveObject() {
  timer += Time::deltaTime() * moveSpeed * 2 * Mathf::PI;
  // Dropping a full turn leaves the cosine unchanged and stops the phase growing until float
  // precision suffers.
  if (timer > 2 * Mathf::PI) timer -= 2 * Mathf::PI;
  // Rewrites x and z too, undoing outside moves. With range 0.5, phase 0 gives the origin's
  // height, phase pi 1 above.
  transform().SetPosition(
      {positionOrigin.x, positionOrigin.y + range - std::cos(timer) * range, positionOrigin.z});
}
