#pragma once
// WatchAdReward: the session-ad offer of the round HUD, one skin the player does not own for a
// watched video. Once the video has been watched the skin is owned and on the character, and the
// continue button takes the player to the next round.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui/skin.h"

class WatchAdReward : public platform::Behaviour {
 public:
  platform::Ref<platform::Button> watchBtn;
  platform::Ref<platform::Image> skinImg;
  // Hidden until the reward is given.
  platform::Ref<platform::Button> continueBtn;
  // The offered skin, a record of the carousel shop's catalogue; none when every skin is owned.
  Skin* skin = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  void WatchAd();
  // The video was watched to the end.
  void GiveReward();
  void Continue();
};
