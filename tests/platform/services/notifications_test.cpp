// The desktop's reminders as kept in the settings store: a schedule that cannot be read counts as
// none (said once) and is replaced by the next one; reminders whose time has come drop out of the
// pending list, which runs soonest first.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/services/notifications.h"
#include "platform/testing/harness.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using std::chrono::seconds;

namespace {

int LinesMentioning(const Harness& harness, const std::string& text) {
  int count = 0;
  for (const std::string& line : harness.Log()) count += line.find(text) != std::string::npos;
  return count;
}

TEST(DesktopNotifications, AnUnreadableStoredScheduleCountsAsNoneAndIsReplaced) {
  for (const char* stored : {"not json at all", "{\"due\": 3}", "[{\"title\": \"Zumbly\"}]", "[]"}) {
    Harness harness;
    harness.Store().SetString(DesktopNotifications::kStoreKey, stored);
    DesktopNotifications& reminders = harness.Notifications();
    EXPECT_TRUE(reminders.Pending().empty()) << stored;
    EXPECT_TRUE(reminders.Pending().empty()) << stored;
    const bool readable = std::string(stored) == "[]";
    EXPECT_EQ(LinesMentioning(harness, "PendingNotifications"), readable ? 0 : 1) << stored;
    reminders.Schedule({.delaySeconds = 60, .title = "Zumbly", .body = "Come back"});
    ASSERT_EQ(reminders.Pending().size(), 1u) << stored;
    EXPECT_EQ(reminders.Pending().front().body, "Come back") << stored;
  }
}

TEST(DesktopNotifications, PendingRunsSoonestFirstAndDropsWhatIsDue) {
  Harness harness;
  DesktopNotifications& reminders = harness.Notifications();
  reminders.Schedule({.delaySeconds = 300, .title = "late", .body = ""});
  reminders.Schedule({.delaySeconds = 100, .title = "early", .body = ""});
  reminders.Schedule({.delaySeconds = 200, .title = "middle", .body = ""});
  auto titles = [&] {
    std::string text;
    for (const PendingNotification& n : reminders.Pending()) text += n.title + " ";
    return text;
  };
  EXPECT_EQ(titles(), "early middle late ");
  harness.Clock().Advance(seconds(100));
  EXPECT_EQ(titles(), "middle late ");
  reminders.CancelAll();
  EXPECT_EQ(titles(), "");
  EXPECT_FALSE(harness.Store().HasKey(DesktopNotifications::kStoreKey));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
