#include "core/music.h"

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/audio/audio_source.h"

using namespace platform;

void Music::OnEnable() { EventManager::Listen(EventKind::GAME_STARTED, Listener::Of(this, &Music::OnGameStarted)); }

void Music::OnDisable() {
  EventManager::Unlisten(EventKind::GAME_STARTED, Listener::Of(this, &Music::OnGameStarted));
}

void Music::OnGameStarted() {
  if (!SoundsAreOn()) return;
  if (auto* source = GetComponent<AudioSource>()) source->Play();
}
