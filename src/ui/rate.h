#pragma once
// Rate: the two-step prompt to rate the game in the app store. Shortly after the scene starts, on
// every third played round, it asks whether the player likes the game; a yes offers to rate now,
// later or never. Rating or never ends the prompts for good ("Rated"); every answer is reported.

#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

class Rate : public platform::Behaviour {
 public:
  static constexpr std::string_view kStorePagePrefix = "market://details?id=";
  // How long after the scene's start the prompt looks whether to ask.
  static constexpr double kInitDelay = 0.1;

  platform::Ref<platform::GameObject> askPanel;
  platform::Ref<platform::GameObject> ratePanel;
  platform::Ref<platform::Button> noButton;
  platform::Ref<platform::Button> yesButton;
  platform::Ref<platform::Button> neverButton;
  platform::Ref<platform::Button> laterButton;
  platform::Ref<platform::Button> rateButton;
  platform::Ref<platform::AudioClip> buttonSfx;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void Init();
  void ShowAskPanel();
  void OnClickNo();
  void OnClickYes();
  void OnClickRate();
  void OnClickNever();
  void OnClickLater();

 private:
  // The played-rounds counter: the round's GameManager's, or the stored one in a scene without it.
  static int SessionsCount();
  // "rate_us" with the round that asked and the answer.
  void ReportResult(std::string_view result);
};
