#pragma once
// `zumbly --reminders`: the reminders a pause or quit left pending in a data directory, one line
// each, soonest first.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/notifications.h"

namespace app {

// "2026-01-02 13:00 CET  Zumbly: Check which reward..." per reminder, due times in local time;
// a line saying so when nothing is pending.
std::string FormatReminders(const std::vector<platform::PendingNotification>& pending);

// The text FormatReminders gives for the data directory's stored schedule. Nothing is created in a
// directory without a settings database; a directory in use by a running game has none pending,
// since the game clears them as it starts.
std::string ListReminders(const std::filesystem::path& dataDir);

}  // namespace app
