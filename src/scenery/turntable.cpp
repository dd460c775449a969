/*
 * Scales each turn by frame time, so speed ignores the frame rate.
 */
#include "scenery/turntable.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

using namespace platform;

void Turntable::Update() {
  transform().Rotate(Vector3::up(), degreesPerSecond * Time::deltaTime(), Space::World);
}
