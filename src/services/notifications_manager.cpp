#include "services/notifications_manager.h"

#include <array>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/services/notifications.h"

using namespace platform;

Ref<NotificationsManager> NotificationsManager::Instance;

namespace {
// Seconds from the moment of scheduling, and the text each reminder shows: a day, then more and
// more spread out over the following week.
constexpr std::array<std::pair<int, int>, 8> kSchedule{{
    {86400, 0},
    {100800, 1},
    {136800, 2},
    {144000, 3},
    {230400, 0},
    {316800, 1},
    {403200, 2},
    {489600, 3},
}};
constexpr Color kSmallIconColor{0, 0.6f, 1, 1};
}  // namespace

void NotificationsManager::Awake() {
  if (Instance) {
    // Put out at once: the copy lives until the end of the next frame and must not act meanwhile.
    gameObject().SetActive(false);
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
}

void NotificationsManager::Start() {
  notificationsTextList.push_back({"Zumbly", "Check which reward is waiting for you today 🤑"});
  notificationsTextList.push_back({"GOOD NEWS.", "We unlocked something new for you 💪"});
  notificationsTextList.push_back({"Boring day?", "Come back and kick some people! 💪"});
  notificationsTextList.push_back({"Zumbly", "🛑 Stop what your doing! We need YOU! 😱"});
  Invoke(&NotificationsManager::Init, 1);
}

void NotificationsManager::Init() { engine().notifications().CancelAll(); }

// A resume does nothing: the reminders stay until the next start or the next pause replaces them.
void NotificationsManager::OnApplicationPause(bool paused) {
  if (paused) SendNotifications();
}

void NotificationsManager::OnApplicationQuit() { SendNotifications(); }

void NotificationsManager::SendNotifications() {
  engine().notifications().CancelAll();
  for (const auto& [seconds, text] : kSchedule) {
    if (static_cast<std::size_t>(text) < notificationsTextList.size()) {
      SendNotification(seconds, notificationsTextList[static_cast<std::size_t>(text)]);
    }
  }
}

void NotificationsManager::SendNotification(int seconds, const NotificationText& nText) {
  engine().notifications().Schedule({.delaySeconds = seconds,
                                     .title = nText.Message1,
                                     .body = nText.Message2,
                                     .smallIcon = "Heart",
                                     .smallIconColor = kSmallIconColor,
                                     .sound = true});
}
