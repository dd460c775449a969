#pragma once
// The wiggle of the reward buttons (video offers): a shine stripe child clipped to the button and
// the wiggle component, started whenever the button comes on screen.

#include "platform/ui/button.h"

class ButtonWiggleAnimation;

namespace scenes {

ButtonWiggleAnimation& AddRewardWiggle(platform::Button& button);

}  // namespace scenes
