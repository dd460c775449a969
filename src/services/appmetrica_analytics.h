#pragma once
// AppmetricaAnalytics: the parameterised service's reports of a round's start and finish and of
// the adverts. It listens to the round HUD's hub of the scene it started in (it starts once and
// survives scene loads, so a later scene's hub does not reach it) and lets go when disabled.

#include <string_view>

#include "core/events_manager.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class AppmetricaAnalytics : public platform::Behaviour {
 public:
  static platform::Ref<AppmetricaAnalytics> Instance;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // "connection" is 1 when the internet is reachable, else 0.
  void SendAdEvent(std::string_view eventName, std::string_view adType, std::string_view placement,
                   std::string_view result);
  void SendLevelStartEvent();
  // Counts a finished round first (GameManager::IncrementSessionsCount), then reports it.
  void SendLevelFinishEvent(std::string_view result);

 private:
  void OnWin();

  platform::Ref<EventsManager> hub_;
};
