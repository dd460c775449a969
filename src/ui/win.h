#pragma once
// Win: the result panel of a won round. It credits the win (coins and a rank point), offers to
// triple the coins for a rewarded video, and continues by reloading the round. The component stays
// enabled while its panel is hidden, to hear the win.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class Win : public platform::Behaviour {
 public:
  static constexpr int kReward = 100;
  // Added by the video, so that the round pays three times its reward.
  static constexpr int kTripleBonus = 2 * kReward;

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Text> moneyText;
  platform::Ref<platform::Button> continueBtn;
  platform::Ref<platform::AudioClip> buttonSfx;
  // May be empty: a panel without a crown shows all the same.
  platform::Ref<platform::Animator> crownAnim;
  platform::Ref<platform::Button> x3RewardButton;

  void OnEnable() override;
  void OnDisable() override;

  void ShowPanel();

 private:
  void UpdateMoney();
  void X3Reward();
  void GiveTrippleReward();  // the design's spelling, as in the video type "TrippleReward"
  void OnClickContinue();
  void Reload();
};
