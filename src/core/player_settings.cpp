/*
 * Sits between the settings store and the audio, display and input systems. Apply pushes the
 * stored values out when the first instance awakes; after that the getters read the live systems,
 * not the store, and the volume and full-screen setters write both. Window size goes the other
 * way: Update watches the display and stores what it finds.
 */
#include "core/player_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/render/display.h"
#include "platform/ui/input.h"

using namespace platform;

Ref<PlayerSettings> PlayerSettings::Instance;

namespace {

// Clamps before rounding: 0.456 becomes 46 and 1.7 becomes 100.
int Percent(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100));
}

// A stored percent outside 0-100 (a hand-edited database) is brought back within it.
float StoredVolume(SettingsStore& store, const char* key) {
  // A key never stored reads as 100, full volume.
  return static_cast<float>(std::clamp(store.GetInt(key, 100), 0, 100)) / 100.0f;
}

}  // namespace

void PlayerSettings::Awake() {
  // A later copy destroys its own object and returns before Apply, so the first one, which
  // survives scene loads, stays in charge.
  if (Instance) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  Apply();
}

void PlayerSettings::Apply() {
  SettingsStore& store = engine().store();
  AudioSystem& audio = engine().GetOrAddSystem<AudioSystem>();
  audio.SetGroupVolume(AudioGroup::Music, StoredVolume(store, kMusicVolumeKey));
  audio.SetGroupVolume(AudioGroup::Effects, StoredVolume(store, kEffectsVolumeKey));
  Display& display = engine().GetOrAddSystem<Display>();
  // Both sides are needed; with one missing the window size is left alone.
  if (store.HasKey(kWindowWidthKey) && store.HasKey(kWindowHeightKey)) {
    display.SetWindowSize(store.GetInt(kWindowWidthKey), store.GetInt(kWindowHeightKey));
  }
  display.SetFullScreen(store.GetInt(kFullScreenKey, 0) != 0);
  // Read after the stored size is applied, so Update compares against what the display reports
  // from then on.
  savedWindowSize_ = display.windowSize();
}

float PlayerSettings::musicVolume() const {
  return engine().GetOrAddSystem<AudioSystem>().groupVolume(AudioGroup::Music);
}

float PlayerSettings::effectsVolume() const {
  return engine().GetOrAddSystem<AudioSystem>().groupVolume(AudioGroup::Effects);
}

bool PlayerSettings::fullScreen() const {
  return engine().GetOrAddSystem<Display>().fullScreen();
}

void PlayerSettings::SetMusicVolume(float volume) {
  const int percent = Percent(volume);
  // The rounded percent is played, not the raw volume, so the sound now matches what the next
  // start restores: 0.456 plays as 0.46.
  engine().GetOrAddSystem<AudioSystem>().SetGroupVolume(AudioGroup::Music,
                                                        static_cast<float>(percent) / 100.0f);
  engine().store().SetInt(kMusicVolumeKey, percent);
}

void PlayerSettings::SetEffectsVolume(float volume) {
  const int percent = Percent(volume);
  engine().GetOrAddSystem<AudioSystem>().SetGroupVolume(AudioGroup::Effects,
                                                        static_cast<float>(percent) / 100.0f);
  engine().store().SetInt(kEffectsVolumeKey, percent);
}

void PlayerSettings::SetFullScreen(bool on) {
  engine().GetOrAddSystem<Display>().SetFullScreen(on);
  engine().store().SetInt(kFullScreenKey, on ? 1 : 0);
}

void PlayerSettings::Update() {
  if (engine().GetOrAddSystem<Input>().GetKeyDown(KeyCode::F11)) ToggleFullScreen();
  // The size the player dragged the window to; written once it differs, not every frame.
  const Vector2 size = engine().GetOrAddSystem<Display>().windowSize();
  if (size != savedWindowSize_) {
    savedWindowSize_ = size;
    engine().store().SetInt(kWindowWidthKey, static_cast<int>(size.x));
    engine().store().SetInt(kWindowHeightKey, static_cast<int>(size.y));
  }
}

void PlayerSettings::SetWindowSize(int width, int height) {
  engine().GetOrAddSystem<Display>().SetWindowSize(width, height);
}
