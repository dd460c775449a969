/*
 * Routes the static calls through the surviving Instance into its map of listener lists. Awake
 * settles which bus survives, so a Listen made before the first bus wakes is dropped, not queued.
 * Registering creates the map and the lists on demand; removing and triggering leave them as they
 * are when nothing is registered.
 */
#include "core/event_manager.h"

#include "platform/core/scene_api.h"

using namespace platform;

Ref<EventManager> EventManager::Instance;

void EventManager::Awake() {
  if (!Instance) {
    Instance = this;
    Init();
    DontDestroyOnLoad(gameObject());
  } else {
    // A reloaded scene brought a second bus: the first one and its registrations stay in force.
    Destroy(gameObject());
  }
}

void EventManager::Init() {
  if (!eventDictionary) eventDictionary.emplace();
}

void EventManager::StartListening(EventKind eventName, Listener listener) {
  Init();
  (*eventDictionary)[eventName].push_back(std::move(listener));
}

void EventManager::StopListening(EventKind eventName, const Listener& listener) {
  if (!eventDictionary) return;
  auto it = eventDictionary->find(eventName);
  if (it == eventDictionary->end()) return;
  std::erase_if(it->second, [&](const Listener& l) { return l.SameAs(listener); });
}

void EventManager::TriggerEvent(EventKind eventName) {
  if (!eventDictionary) return;
  auto it = eventDictionary->find(eventName);
  if (it == eventDictionary->end()) return;
  // The list as it stood when the announcement began.
  const std::vector<Listener> snapshot = it->second;
  // Running over the copy lets a listener register or unregister during its call without
  // invalidating this loop; one removed midway still gets this announcement.
  for (const Listener& listener : snapshot) listener();
}

void EventManager::Listen(EventKind eventName, Listener listener) {
  if (Instance) Instance->StartListening(eventName, std::move(listener));
}

void EventManager::Unlisten(EventKind eventName, const Listener& listener) {
  if (Instance) Instance->StopListening(eventName, listener);
}

void EventManager::Trigger(EventKind eventName) {
  if (Instance) Instance->TriggerEvent(eventName);
}
