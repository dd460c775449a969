// The --report json summary built from a game's engine: every stored setting appears, and stored
// text that is not valid UTF-8 is reported with U+FFFD in place of its bad bytes instead of
// stopping the JSON writer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/report.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

#define FFFD "\xEF\xBF\xBD"

TEST(Report, StoredKeysAndValuesWithInvalidBytesGiveValidJson) {
  platform::testing::Harness harness;
  harness.Store().SetInt("PLAYER_CASH", 150);
  harness.Store().SetString("PlayerName", "Zo\xC3\xAB\xFF");
  harness.Store().SetString("Bad\xC0key", "v\xED\xA0\x80");
  harness.Store().SetInt("Count\xE2\x82", 7);
  harness.Store().SetString("currentSkinName", "\xE6\xBC\xA2");
  harness.Step();

  const nlohmann::json report = app::BuildReport({}, harness.Engine(), {}, {});
  std::string text;
  ASSERT_NO_THROW(text = report.dump(2));
  const nlohmann::json settings = nlohmann::json::parse(text)["settings"];
  EXPECT_EQ(settings["PLAYER_CASH"], 150);
  EXPECT_EQ(settings["PlayerName"], "Zo\xC3\xAB" FFFD) << "the value's valid part is kept";
  EXPECT_EQ(settings["Bad" FFFD "key"], "v" FFFD FFFD FFFD);
  EXPECT_EQ(settings["Count" FFFD], 7);
  EXPECT_EQ(settings["currentSkinName"], "\xE6\xBC\xA2") << "valid text is reported as stored";
  EXPECT_EQ(harness.Store().GetString("PlayerName"), "Zo\xC3\xAB\xFF") << "reporting changes nothing stored";
}

TEST(Report, CrownChaseRoundsSayWhetherThePlayerHeldTheCrown) {
  platform::testing::Harness harness;
  const std::vector<app::RoundRecord> rounds{
      {.arena = "crown", .won = true, .duration = 60, .placement = 1, .coinsAfter = 100, .heldCrown = true},
      {.arena = "crown",
       .won = false,
       .duration = 12.5,
       .placement = {},
       .coinsAfter = 150,
       .heldCrown = false},
      {.arena = "classic", .won = false, .duration = 30, .placement = {}, .coinsAfter = 50, .heldCrown = {}},
  };
  const nlohmann::json list = app::BuildReport({}, harness.Engine(), rounds, {})["rounds"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["held_crown"], true);
  EXPECT_EQ(list[0]["result"], "win");
  EXPECT_EQ(list[1]["held_crown"], false);
  EXPECT_EQ(list[1]["duration"], 12.5);
  EXPECT_FALSE(list[2].contains("held_crown")) << "only the crown chase has a crown";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
