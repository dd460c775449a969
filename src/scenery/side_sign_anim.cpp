/*
 * Works out the height from the clock, so no error builds up: PingPong's 0 to height, less half.
 */
#include "scenery/side_sign_anim.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"

using namespace platform;

void Side_sign_Anim::Update() {
  Vector3 p = transform().position();
  p.y = yCenter + Mathf::PingPong(Time::time() * speed, height) - height / 2;
  transform().SetPosition(p);
}
