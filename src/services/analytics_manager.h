#pragma once
// AnalyticsManager: bare events to the engine's analytics, optionally mirrored to the social
// network's app events. One for the whole run; a copy that a reloaded scene brings destroys itself.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"

class AnalyticsManager : public platform::Behaviour {
 public:
  static platform::Ref<AnalyticsManager> Instance;
  // Also writes "Analytics:: " and the event's name to the log.
  bool debugEvents = false;

  void Awake() override;
  // Engine analytics; with sendToFacebook also FacebookAnalytics::SendEvent(name).
  void SendEvent(std::string_view eventName, bool sendToFacebook);
};
