#pragma once
// RectMask: clips what its object and everything below it draw, and where they can be tapped, to
// its RectTransform's rect (the viewport of a scroll list, so that rows scrolled out of sight
// neither show nor take taps).

#include "platform/core/component.h"

namespace platform {

class RectMask final : public Behaviour {};

}  // namespace platform
