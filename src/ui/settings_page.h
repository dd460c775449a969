#pragma once
// SettingsPage: the pause panel's settings card. Its sliders set the music and effect volumes, its
// toggle full screen and its size button steps the window through a few portrait sizes, all
// through PlayerSettings, which stores them. The labels show what is in effect whenever the card
// is shown.

#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class SettingsPage : public platform::Behaviour {
 public:
  // Portrait sizes the size button steps through, window units.
  static constexpr std::array<std::array<int, 2>, 3> kWindowSizes{{{540, 960}, {720, 1280}, {900, 1600}}};

  platform::Ref<platform::Slider> musicSlider;
  platform::Ref<platform::Slider> effectsSlider;
  // "MUSIC 80%", "EFFECTS 100%".
  platform::Ref<platform::Text> musicLabel;
  platform::Ref<platform::Text> effectsLabel;
  platform::Ref<platform::Button> fullScreenButton;
  platform::Ref<platform::Text> fullScreenLabel;
  platform::Ref<platform::Button> windowSizeButton;
  platform::Ref<platform::Text> windowSizeLabel;

  // The next size after the window's present one (the first when it is none of them).
  void NextWindowSize();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();
};
