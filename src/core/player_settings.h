#pragma once
// PlayerSettings: the player's music and effect volumes, full screen and window size, kept across
// scene loads. At start it puts the stored choices into effect; every change is stored at once.
// F11 flips full screen in any scene; a window the player resizes is remembered.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector2.h"

class PlayerSettings : public platform::Behaviour {
 public:
  static platform::Ref<PlayerSettings> Instance;

  // Stored keys. Volumes are whole percents.
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr const char* kFullScreenKey = "FullScreen";
  static constexpr const char* kWindowWidthKey = "WindowWidth";
  static constexpr const char* kWindowHeightKey = "WindowHeight";

  float musicVolume() const;
  float effectsVolume() const;
  bool fullScreen() const;
  // 0 to 1; stored as a whole percent.
  void SetMusicVolume(float volume);
  void SetEffectsVolume(float volume);
  void SetFullScreen(bool on);
  void ToggleFullScreen() { SetFullScreen(!fullScreen()); }
  // Resizes the window; the size is stored once the window has it (Update).
  void SetWindowSize(int width, int height);

  void Awake() override;
  void Update() override;

 private:
  void Apply();

  platform::Vector2 savedWindowSize_;
};
