#pragma once
// The name tag template: a label on a small world-space canvas with an arrow under it pointing
// down at the character's head. Instantiated under a character's root, it floats above the head.

#include "platform/core/prefab.h"

namespace scenes {

platform::Prefab NameTagPrefab();

}  // namespace scenes
