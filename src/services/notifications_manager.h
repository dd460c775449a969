#pragma once
// NotificationsManager: brings lapsed players back. Whenever the game goes to the background or
// quits it replaces every pending reminder with a series of eight over the following days; a start
// clears them one second in. One manager lives for the whole run; a copy brought by a reloaded
// scene destroys itself.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

struct NotificationText {
  std::string Message1;  // the title
  std::string Message2;  // the body
};

class NotificationsManager : public platform::Behaviour {
 public:
  static platform::Ref<NotificationsManager> Instance;

  std::vector<NotificationText> notificationsTextList;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void SendNotifications();
  void SendNotification(int seconds, const NotificationText& nText);

 private:
  void Init();
};
