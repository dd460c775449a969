/*
 * Runs two sources whose set volumes are read once in Awake, because the fades overwrite them.
 * Until the round starts, Update polls the sound setting. GAME_STARTED then sets roundStarted_,
 * which ends the polling, and hands over to the fades.
 */
#include "core/music.h"

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace {
// Moves a source's volume; the source's own death ends the fade.
TweenHandle FadeVolume(AudioSource& source, float to, float seconds) {
  return Tween::Float(
      source, [&source] { return source.volume; }, [&source](float v) { source.volume = v; }, to, seconds);
}
}  // namespace

void Music::Awake() {
  if (menuTrack) menuVolume_ = menuTrack->volume;
  if (auto* round = GetComponent<AudioSource>()) roundVolume_ = round->volume;
}

void Music::OnEnable() {
  EventManager::Listen(EventKind::GAME_STARTED, Listener::Of(this, &Music::OnGameStarted));
  FollowSoundSetting();
}

void Music::OnDisable() {
  EventManager::Unlisten(EventKind::GAME_STARTED, Listener::Of(this, &Music::OnGameStarted));
}

void Music::Update() {
  FollowSoundSetting();
}

void Music::FollowSoundSetting() {
  if (roundStarted_ || !menuTrack || !menuTrack->isActiveAndEnabled()) return;
  const bool on = SoundsAreOn();
  // Acts only when setting and playback disagree, so Play is not called again on each frame.
  if (on == menuTrack->isPlaying()) return;
  if (on) {
    menuTrack->volume = menuVolume_;
    menuTrack->Play();
  } else {
    menuTrack->Stop();
  }
}

void Music::OnGameStarted() {
  // Without this flag, Update would restart the menu loop once the fade had stopped it.
  roundStarted_ = true;
  if (AudioSource* menu = menuTrack.get(); menu && menu->isPlaying()) {
    Tween::KillTweensOf(*menu);
    FadeVolume(*menu, 0, fadeSeconds).OnComplete([menu] { menu->Stop(); });
  }
  if (!SoundsAreOn()) return;
  if (auto* round = GetComponent<AudioSource>()) {
    Tween::KillTweensOf(*round);
    // Starts silent, so the fade climbs from 0 to the volume kept in Awake.
    round->volume = 0;
    round->Play();
    FadeVolume(*round, roundVolume_, fadeSeconds);
  }
}
