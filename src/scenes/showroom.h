#pragma once
// The showroom: a scene with every generated look, tile, prop, effect and widget side by side on
// one island, characters cycling through every pose, for reviewing the art (`--arena showroom`).

#include <memory>

#include "platform/core/engine.h"
#include "platform/render/animator_controller.h"

namespace scenes {

// Idle, Run, Jump, Fall, Land, Kick, Dance and Steal, one after the other, round and round.
std::shared_ptr<const platform::AnimatorController> ShowroomController();

void BuildShowroom(platform::Engine& engine);

}  // namespace scenes
