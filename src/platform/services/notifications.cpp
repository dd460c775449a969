/*
 * Keeps pending reminders as one JSON list under a single settings key, rewritten whole by each
 * Schedule. Schedule runs Load, appends the new entry and hands the result to Save. Pending also
 * starts from Load but filters and sorts its own copy without saving, so entries already due stay
 * stored until CancelAll deletes the key. Between calls the object itself remembers only whether
 * the warning about unreadable entries was given.
 */
#include "platform/services/notifications.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/clock.h"
#include "platform/store/settings_store.h"

namespace platform {

void DesktopNotifications::CancelAll() {
  if (store_.HasKey(kStoreKey)) store_.DeleteKey(kStoreKey);
}

void DesktopNotifications::Schedule(const NotificationRequest& request) {
  std::vector<PendingNotification> schedule = Load();
  // A delay below zero is a reminder that is due at once.
  const auto delay = std::chrono::seconds{std::max(request.delaySeconds, 0)};
  // The clock is cut to whole seconds before the delay is added: at 10:00:00.7 a delay of 5 gives
  // 10:00:05, and a delay of 0 gives 10:00:00, which Pending already counts as past.
  schedule.push_back({.due = std::chrono::time_point_cast<std::chrono::seconds>(clock_.UtcNow()) + delay,
                      .title = request.title,
                      .body = request.body,
                      .smallIcon = request.smallIcon,
                      .smallIconColor = request.smallIconColor,
                      .sound = request.sound});
  Save(schedule);
}

std::vector<PendingNotification> DesktopNotifications::Pending() {
  std::vector<PendingNotification> schedule = Load();
  const auto now = clock_.UtcNow();
  std::erase_if(schedule, [now](const PendingNotification& n) { return n.due <= now; });
  std::stable_sort(schedule.begin(), schedule.end(),
                   [](const PendingNotification& a, const PendingNotification& b) { return a.due < b.due; });
  return schedule;
}

std::vector<PendingNotification> DesktopNotifications::Load() {
  std::vector<PendingNotification> schedule;
  if (!store_.HasKey(kStoreKey)) return schedule;
  const std::string text = store_.GetString(kStoreKey);
  // With exceptions off, malformed text yields a discarded value, which is not an array and so
  // takes the same path as valid JSON of another shape.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  bool unreadable = !list.is_array();
  if (!unreadable) {
    for (const nlohmann::json& item : list) {
      const auto due = item.is_object() && item.contains("due") && item["due"].is_string()
                           ? ParseUtc(item["due"].get<std::string>())
                           : std::nullopt;
      // An empty `due` also covers an item that is not an object, so the title and body checks run
      // only on objects. One bad item is skipped and the rest are still read.
      if (!due || !item.contains("title") || !item["title"].is_string() || !item.contains("body") ||
          !item["body"].is_string()) {
        unreadable = true;
        continue;
      }
      PendingNotification n;
      n.due = *due;
      n.title = item["title"].get<std::string>();
      n.body = item["body"].get<std::string>();
      if (item.contains("smallIcon") && item["smallIcon"].is_string()) n.smallIcon = item["smallIcon"].get<std::string>();
      // The colour is taken whole or not at all: three numbers, or four elements with a text among
      // them, leave it white.
      if (item.contains("smallIconColor") && item["smallIconColor"].is_array() &&
          item["smallIconColor"].size() == 4) {
        const auto& c = item["smallIconColor"];
        if (c[0].is_number() && c[1].is_number() && c[2].is_number() && c[3].is_number()) {
          n.smallIconColor = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
        }
      }
      if (item.contains("sound") && item["sound"].is_boolean()) n.sound = item["sound"].get<bool>();
      schedule.push_back(std::move(n));
    }
  }
  if (unreadable && !unreadableLogged_) {
    unreadableLogged_ = true;
    log_.Warning(fmt::format("the stored reminders under {} are not a list the game wrote; {} of them kept",
                             kStoreKey, schedule.size()));
  }
  return schedule;
}

void DesktopNotifications::Save(const std::vector<PendingNotification>& schedule) {
  nlohmann::json list = nlohmann::json::array();
  for (const PendingNotification& n : schedule) {
    // Load looks up these same names; renaming due, title or body only here would make it drop the
    // item.
    list.push_back({{"due", FormatUtc(n.due)},
                    {"title", n.title},
                    {"body", n.body},
                    {"smallIcon", n.smallIcon},
                    {"smallIconColor", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
                    {"sound", n.sound}});
  }
  // Text that is not valid UTF-8 is kept with replacement characters rather than refused.
  store_.SetString(kStoreKey, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace platform
