#pragma once
// Local notifications: reminders the system shows later, while the game is not running. The game
// cancels them all or schedules one after a delay. On the desktop nothing pops up: the pending
// schedule is kept in the settings store, so that it outlives the program, and `zumbly
// --reminders` lists it.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace platform {

class Clock;
class Log;
class SettingsStore;

// One reminder to show after `delaySeconds`, under the app's own icon with a tinted small icon.
struct NotificationRequest {
  int delaySeconds = 0;
  std::string title{};
  std::string body{};
  std::string smallIcon{};  // a name from the facility's icon set
  Color smallIconColor = Color::white();
  bool sound = true;
};

class Notifications {
 public:
  virtual ~Notifications() = default;
  // Removes every reminder of this app that has not been shown.
  virtual void CancelAll() = 0;
  virtual void Schedule(const NotificationRequest& request) = 0;
};

// A reminder as kept: when it is due, and what it shows.
struct PendingNotification {
  std::chrono::system_clock::time_point due;
  std::string title;
  std::string body;
  std::string smallIcon;
  Color smallIconColor = Color::white();
  bool sound = true;
};

// The desktop: the schedule is a JSON list under one key of the settings store, due times in UTC
// from the engine's clock.
class DesktopNotifications final : public Notifications {
 public:
  static constexpr std::string_view kStoreKey = "PendingNotifications";

  // All three must outlive this object.
  DesktopNotifications(SettingsStore& store, Clock& clock, Log& log) : store_(store), clock_(clock), log_(log) {}

  void CancelAll() override;
  void Schedule(const NotificationRequest& request) override;

  // Every reminder still to come, soonest first (equal times in the order they were scheduled). A
  // stored schedule that cannot be read counts as empty, with one log line.
  std::vector<PendingNotification> Pending();

 private:
  // Everything stored, due or not, in the order it was scheduled.
  std::vector<PendingNotification> Load();
  void Save(const std::vector<PendingNotification>& schedule);

  SettingsStore& store_;
  Clock& clock_;
  Log& log_;
  bool unreadableLogged_ = false;
};

}  // namespace platform
