/*
 * Connects the settings card to PlayerSettings in both directions. The controls' listeners write
 * changes into it, and Refresh reads the values back into sliders and labels, on enable and then
 * every frame. Full screen and window size are read from Display instead, so those labels show the
 * window as it is.
 */
#include "ui/settings_page.h"

#include <cmath>

#include <fmt/format.h>

#include "core/player_settings.h"
#include "platform/core/engine.h"
#include "platform/render/display.h"

using namespace platform;

void SettingsPage::OnEnable() {
  if (musicSlider) {
    // The listeners look PlayerSettings up at each event instead of keeping a pointer, so a
    // missing instance just makes the control do nothing.
    musicSlider->onValueChanged.AddListener([](float value) {
      if (PlayerSettings::Instance) PlayerSettings::Instance->SetMusicVolume(value);
    });
  }
  if (effectsSlider) {
    effectsSlider->onValueChanged.AddListener([](float value) {
      if (PlayerSettings::Instance) PlayerSettings::Instance->SetEffectsVolume(value);
    });
  }
  if (fullScreenButton) {
    fullScreenButton->onClick.AddListener([] {
      if (PlayerSettings::Instance) PlayerSettings::Instance->ToggleFullScreen();
    });
  }
  if (windowSizeButton) windowSizeButton->onClick.AddListener([this] { NextWindowSize(); });
  // Fills the card at once, so that it does not appear with old values before the first Update.
  Refresh();
}

void SettingsPage::OnDisable() {
  if (musicSlider) musicSlider->onValueChanged.RemoveAllListeners();
  if (effectsSlider) effectsSlider->onValueChanged.RemoveAllListeners();
  if (fullScreenButton) fullScreenButton->onClick.RemoveAllListeners();
  if (windowSizeButton) windowSizeButton->onClick.RemoveAllListeners();
}

void SettingsPage::NextWindowSize() {
  if (!PlayerSettings::Instance) return;
  const Vector2 now = engine().GetOrAddSystem<Display>().windowSize();
  // Stays 0 when the window matches no listed size, for instance after a resize by hand, so the
  // button then starts from the first one.
  std::size_t next = 0;
  for (std::size_t i = 0; i < kWindowSizes.size(); ++i) {
    if (static_cast<int>(now.x) == kWindowSizes[i][0] && static_cast<int>(now.y) == kWindowSizes[i][1]) {
      // The remainder wraps the list: 540 x 960 (index 0) leads to 720 x 1280, and 900 x 1600
      // (index 2) gives 3 % 3 = 0, back to 540 x 960.
      next = (i + 1) % kWindowSizes.size();
    }
  }
  PlayerSettings::Instance->SetWindowSize(kWindowSizes[next][0], kWindowSizes[next][1]);
}

void SettingsPage::Update() {
  // F11 or a resize by hand change these while the card is up.
  Refresh();
}

void SettingsPage::Refresh() {
  const PlayerSettings* settings = PlayerSettings::Instance.get();
  if (!settings) return;
  // Set without notifying, because this runs every frame and a normal change would call the
  // listeners above and write the volume back into the settings.
  if (musicSlider) musicSlider->SetValueWithoutNotify(settings->musicVolume());
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(settings->effectsVolume());
  // Rounds to the nearest whole percent, so 0.296 shows as 30 where a plain cast would cut it to
  // 29.
  const auto percent = [](float volume) { return static_cast<int>(std::lround(volume * 100)); };
  if (musicLabel) musicLabel->text = fmt::format("MUSIC {}%", percent(settings->musicVolume()));
  if (effectsLabel) effectsLabel->text = fmt::format("EFFECTS {}%", percent(settings->effectsVolume()));
  const Display& display = engine().GetOrAddSystem<Display>();
  if (fullScreenLabel) fullScreenLabel->text = display.fullScreen() ? "FULL SCREEN: ON" : "FULL SCREEN: OFF";
  if (windowSizeLabel) {
    const Vector2 size = display.windowSize();
    windowSizeLabel->text = fmt::format("WINDOW {} x {}", static_cast<int>(size.x), static_cast<int>(size.y));
  }
}
