/*
 * Answers the animation's end message by spawning magicFX, unrotated, at the crown's position;
 * other messages are ignored.
 */
#include "arenas/crown.h"

#include "platform/core/scene_api.h"
#include "platform/core/transform.h"

using namespace platform;

void Crown::OnMessage(std::string_view method) {
  if (method == "OnAnimationEnd") OnAnimationEnd();
}

void Crown::OnAnimationEnd() {
  if (magicFX) Instantiate(magicFX, transform().position(), Quaternion::identity());
}
