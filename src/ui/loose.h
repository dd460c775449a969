#pragma once
// Loose: the result panel of a lost round, shown a second after the player falls out. It credits
// the consolation coins, offers to triple them for a rewarded video, and continues by reloading
// the round. The component stays enabled while its panel is hidden, to hear the death.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

// "Loose" (and "Tripple" below) are the design's spellings, kept on purpose.
class Loose : public platform::Behaviour {
 public:
  static constexpr int kReward = 50;
  static constexpr int kTripleBonus = 2 * kReward;

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> continueBtn;
  platform::Ref<platform::AudioClip> buttonSfx;
  platform::Ref<platform::Button> x3RewardBtn;
  platform::Ref<platform::Text> moneyTxt;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowPanelWithDelay();
  void ShowPanel();
  void UpdateMoney();
  void OnClickRewardX3();
  void GiveTrippleReward();
  void OnClickContinue();
  void Reload();
};
