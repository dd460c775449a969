/*
 * Overwrites the object's scale every frame with a sine of the clock, by default between 0.92 and
 * 1.08.
 */
#include "ui/pulse.h"

#include <cmath>
#include <numbers>

#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

void Pulse::Update() {
  const float wave = std::sin(2 * std::numbers::pi_v<float> * perSecond * Time::time());
  transform().SetLocalScale(Vector3::one() * (1 + amount * wave));
}
