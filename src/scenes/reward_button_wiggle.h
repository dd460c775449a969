#pragma once
// The wiggle of the reward buttons (video offers): a shine stripe clipped to the button's face and
// the wiggle component, started whenever the button comes on screen.

#include "platform/ui/button.h"

class ButtonWiggleAnimation;

namespace scenes {

ButtonWiggleAnimation& AddRewardWiggle(platform::Button& button);

}  // namespace scenes
