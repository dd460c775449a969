/*
 * Sets the whole rotation from the clock, replacing whatever was there.
 */
#include "scenery/test.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

void Test::Update() {
  transform().SetEulerAngles({maxRotation * std::sin(Time::time() * speed), 0, 0});
}
