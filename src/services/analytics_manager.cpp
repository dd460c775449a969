/*
 * Forwards a bare event name to the engine's analytics and, on request, to FacebookAnalytics; the
 * first instance to wake becomes the shared one, and the mirror is skipped while
 * FacebookAnalytics::Instance is unset.
 */
#include "services/analytics_manager.h"

#include <string>

#include "platform/core/scene_api.h"
#include "services/facebook_analytics.h"

using namespace platform;

Ref<AnalyticsManager> AnalyticsManager::Instance;

void AnalyticsManager::Awake() {
  if (Instance && Instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::SendEvent(std::string_view eventName, bool sendToFacebook) {
  if (debugEvents) Debug::Log("Analytics:: " + std::string(eventName));
  engine().analytics().Engine().CustomEvent(eventName);
  if (sendToFacebook && FacebookAnalytics::Instance) FacebookAnalytics::Instance->SendEvent(eventName);
}
