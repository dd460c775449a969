#pragma once
// The hexagon arena's skin shop on a canvas of its own above the round HUD and the daily rewards:
// the catalogue in one scrolling row at the foot of the screen (the character stays in sight
// above it), the 500-coin draw and the coins video under the row, the not-enough-coins flash and
// the presentation of a newly drawn skin. Every field of SkinsPanelHorizontal and its item
// template wired; the panel starts hidden.

#include "platform/core/engine.h"
#include "platform/core/prefab.h"

class SkinsPanelHorizontal;
namespace platform {
class Behaviour;
class GameObject;
}  // namespace platform

namespace scenes {

// One item of the row: its frame, the locked face, the picture that takes the tap, the badge.
platform::Prefab CarouselItemTemplate();

// cameraFollow: what keeps the camera on the character, switched off while the shop is open;
// underneath: the screen the shop opens over, hidden while it is open.
SkinsPanelHorizontal& BuildCarouselShop(platform::Engine& engine, platform::Behaviour* cameraFollow,
                                        platform::GameObject* underneath = nullptr);

}  // namespace scenes
