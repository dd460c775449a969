/*
 * Turns the reminders kept in a data directory's settings database into text, one line each, with
 * due times in the machine's local time zone. The database is read under the directory's lock,
 * without an engine.
 */
#include "app/reminders.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/services/clock.h"
#include "platform/store/data_dir_lock.h"
#include "platform/store/sqlite_settings_store.h"

namespace app {

namespace {
std::string LocalTime(std::chrono::system_clock::time_point moment) {
  const std::time_t t = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  // strftime returns 0 when the text does not fit, leaving the buffer unspecified, so UTC text is
  // returned instead.
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M %Z", &local) == 0) return platform::FormatUtc(moment);
  return text;
}
}  // namespace

std::string FormatReminders(const std::vector<platform::PendingNotification>& pending) {
  if (pending.empty()) return "No reminders are pending.\n";
  std::string text;
  for (const platform::PendingNotification& n : pending) {
    text += fmt::format("{}  {} — {}\n", LocalTime(n.due), n.title, n.body);
  }
  return text;
}

std::string ListReminders(const std::filesystem::path& dataDir) {
  const std::filesystem::path database = dataDir / "settings.db";
  std::error_code error;
  // With an error code passed, a failed check yields false instead of throwing, and ends here like
  // a missing database, before any locking.
  if (!std::filesystem::exists(database, error)) return FormatReminders({});
  std::string lockError;
  // Declared before the store, so it is destroyed after it and covers the whole read.
  auto lock = platform::DataDirLock::Acquire(dataDir, &lockError);
  if (!lock) return fmt::format("No reminders are pending: {}.\n", lockError);
  platform::Log log;
  log.SetEcho(true);
  log.SetEchoLevel(platform::LogLevel::Warning);
  auto store = platform::SqliteSettingsStore::Open(database, log);
  platform::SystemClock clock;
  platform::DesktopNotifications notifications(*store, clock, log);
  return FormatReminders(notifications.Pending());
}

}  // namespace app
