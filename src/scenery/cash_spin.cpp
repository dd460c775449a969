/*
 * Turns its object backwards about local Y, through the transform Start caches before Update needs
 * it.
 */
#include "scenery/cash_spin.h"

#include "platform/core/random.h"
#include "platform/core/time.h"

using namespace platform;

void Cash_Spin::Start() { _transform = &transform(); }

void Cash_Spin::Update() {
  const int r = Random::Range(200, 300);
  _transform->Rotate(Vector3{0, -r * Time::deltaTime(), 0}, Space::Self);
}
