#pragma once
// FacebookAnalytics: the social network's app events. The service is initialised (or, when it
// already is, told of the activation) at start and on every resume from a pause; events sent
// while it is not initialised are dropped.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/analytics.h"

class FacebookAnalytics : public platform::Behaviour {
 public:
  static platform::Ref<FacebookAnalytics> Instance;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void SendEvent(std::string_view eventName);
  void SendEvent(std::string_view eventName, const platform::AnalyticsParams& dictionary);
  void SendEvent(std::string_view eventName, int val);

 private:
  void InitOrActivate();
};
