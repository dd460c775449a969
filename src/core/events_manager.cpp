/*
 * Forwards each call straight to its list, so calling twice notifies twice.
 */
#include "core/events_manager.h"

using namespace platform;

Ref<EventsManager> EventsManager::instance;

void EventsManager::Awake() { instance = this; }

void EventsManager::StartGame() { OnGameStart.Invoke(); }

void EventsManager::Win() { OnWinGame.Invoke(); }
