// The settable clock and the UTC text the game stores moments in.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/services/clock.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using platform::FormatUtc;
using platform::ManualClock;
using platform::ParseUtc;

system_clock::time_point At(year_month_day day, seconds timeOfDay = 0s) {
  return sys_days{day} + timeOfDay;
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
  ManualClock clock;
  EXPECT_EQ(clock.UtcNow(), At(2026y / January / 1, 12h));
  EXPECT_EQ(clock.UtcNow(), clock.UtcNow());
  clock.Advance(36h + 30min);
  EXPECT_EQ(clock.UtcNow(), At(2026y / January / 3, 30min));
  clock.Set(At(2030y / June / 15));
  EXPECT_EQ(clock.UtcNow(), At(2030y / June / 15));
  clock.Advance(-24h);
  EXPECT_EQ(clock.UtcNow(), At(2030y / June / 14));
}

TEST(ClockTest, FormatsAndParsesUtcText) {
  struct Case {
    system_clock::time_point moment;
    const char* text;
  };
  const std::vector<Case> cases = {
      {At(2026y / December / 23, 1h + 2min + 3s), "2026-12-23T01:02:03Z"},
      {system_clock::time_point{}, "1970-01-01T00:00:00Z"},
      {At(2028y / February / 29, 23h + 59min + 59s), "2028-02-29T23:59:59Z"},
      {At(1999y / December / 31, 12h), "1999-12-31T12:00:00Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatUtc(c.moment), c.text);
    EXPECT_EQ(FormatUtc(c.moment + 999ms), c.text) << "a fraction is dropped, never rounded up";
    EXPECT_EQ(ParseUtc(c.text), c.moment);
  }
  EXPECT_EQ(ParseUtc("2026-12-23T01:02:03.250Z"), At(2026y / December / 23, 1h + 2min + 3s) + 250ms);
}

TEST(ClockTest, ParseRefusesAnythingElse) {
  for (const char* text : {"", "garbage", "2026-12-23", "2026-12-23T01:02:03", "2026-12-23 01:02:03Z",
                           "2026-12-23T01:02:03Z trailing", " 2026-12-23T01:02:03Z", "2026-13-01T00:00:00Z",
                           "2026-02-30T00:00:00Z", "2026-12-23T25:00:00Z", "2026-12-23T01:60:00Z",
                           "2026-12-23T01:02:03+01:00"}) {
    EXPECT_EQ(ParseUtc(text), std::nullopt) << '"' << text << '"';
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
