#pragma once
// EventManager: the main event bus. One listener list per EventKind; announcements carry no data
// and reach their listeners synchronously, in registration order. The first bus lives for the
// whole run; a copy that a reloaded scene brings destroys itself.

#include <map>
#include <optional>
#include <vector>

#include "core/event_kind.h"
#include "core/listener.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class EventManager : public platform::Behaviour {
 public:
  static platform::Ref<EventManager> Instance;

  // Empty until Init; an entry appears when its kind gets its first listener and is never removed.
  std::optional<std::map<EventKind, std::vector<Listener>>> eventDictionary;

  void Awake() override;

  // Registering the same listener twice makes it run twice per announcement.
  void StartListening(EventKind eventName, Listener listener);
  // Removes every registration of that same listener (same object, same method).
  void StopListening(EventKind eventName, const Listener& listener);
  void TriggerEvent(EventKind eventName);

  // The same three through Instance, doing nothing when there is no bus (a scene that was built
  // without one, or the bus already gone at shutdown).
  static void Listen(EventKind eventName, Listener listener);
  static void Unlisten(EventKind eventName, const Listener& listener);
  static void Trigger(EventKind eventName);

 private:
  void Init();
};
