// The program's start with and without a named arena: without one the autopilot picks the arena
// chosen last on the cards, and the report names the arena played; `--arena` skips the cards.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/arena_choice.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_settings_store.h"
#include "support/game_process.h"

namespace ZUMBLY_TEST_UNIT {

namespace fs = std::filesystem;

TEST(ArenaCardsRun, TheReportNamesTheArenaPlayedFromTheCardsOrTheCommandLine) {
  struct Case {
    std::string name;
    std::optional<std::string> stored;  // the last choice on the cards, before the run
    std::vector<std::string> args;
    std::string played;
  };
  const std::vector<Case> cases{
      {"nothing stored, no arena named", std::nullopt, {}, "classic"},
      {"crown chosen last, no arena named", "crown", {}, "crown"},
      {"crown chosen last, hexagon named", "crown", {"--arena", "hexagon"}, "hexagon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::path(ZUMBLY_TEST_TMP) / "arena_cards_run" / std::to_string(&c - cases.data());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (c.stored) {
      platform::Log log;
      platform::SqliteSettingsStore::Open(dir / "data" / "settings.db", log)
          ->SetString(ArenaChoice::kLastArenaKey, *c.stored);
    }
    std::vector<std::string> args{"--headless", "--autoplay", "--seconds",  "5",
                                  "--report",   "json",       "--data-dir", (dir / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testing_support::GameRun run = testing_support::RunGameIn(ZUMBLY_BINARY, args, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["arena"], c.played);
    // The arena was built, and a card was pressed only when no arena was named.
    const std::string log = testing_support::ReadAll(dir / "data" / "zumbly.log");
    EXPECT_NE(log.find("scene " + c.played + " loaded"), std::string::npos) << log;
    EXPECT_EQ(log.find("autopilot presses the " + c.played + " card") != std::string::npos, c.args.empty()) << log;
    // A card's choice is stored; a named arena leaves the last choice as it was.
    const std::string last = report["settings"].value(std::string(ArenaChoice::kLastArenaKey), "(none)");
    EXPECT_EQ(last, c.args.empty() ? c.played : *c.stored);
  }
}

}  // namespace ZUMBLY_TEST_UNIT
