#include "scenery/frame_fans.h"

#include "platform/core/random.h"
#include "platform/core/time.h"

using namespace platform;

void Frame_fans::Start() { _transform = &transform(); }

void Frame_fans::Update() {
  // Redrawn every frame, 200 to 499 degrees per second, so the speed flickers around roughly 350.
  const int r = Random::Range(200, 500);
  _transform->Rotate(Vector3{0, 0, -r * Time::deltaTime()}, Space::Self);
}
