// The game started while another program holds its settings file in an exclusive lock.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/sqlite_settings_store.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;

using testing_support::GameRun;

GameRun RunGame(const fs::path& dataDir) {
  return testing_support::RunGameIn(
      ZUMBLY_BINARY, {"--headless", "--autoplay", "--seconds", "90", "--report", "json", "--data-dir", dataDir.string()},
      dataDir.parent_path());
}

struct Progress {
  int coins = 0;
  int rank = 0;
  int rounds = 0;
  friend bool operator==(const Progress&, const Progress&) = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << p.coins << " coins, rank " << p.rank << ", " << p.rounds << " rounds";
}

Progress StoredIn(const fs::path& file) {
  platform::Log quiet;
  quiet.SetEcho(false);
  auto store = platform::SqliteSettingsStore::Open(file, quiet);
  return {store->GetInt("PLAYER_CASH"), store->GetInt("Rank"), store->GetInt("SessionsCount")};
}

std::size_t Occurrences(const std::string& text, const std::string& fragment) {
  std::size_t count = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
  return count;
}

// The holder keeps the file in SQLite's exclusive locking mode, as a database tool left open on it
// can, for a set time or (when zero) until the game has ended.
struct HeldCase {
  const char* name;
  std::chrono::seconds hold;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
  *out << c.name;
}

class HeldAtStart : public ::testing::TestWithParam<HeldCase> {};

// Held for 3 s, longer than one wait for a lock: the game tries again, reads the 700 coins and
// adds to them. Held past all its tries: it plays from zero in memory, says once that this run is
// not saved, and the file keeps the 700 coins for the next run.
TEST_P(HeldAtStart, TheGameNeverCountsOverStoredProgress) {
  const HeldCase& c = GetParam();
  testing_support::ScratchDir scratch("zumbly-store-start");
  const fs::path dataDir = scratch / "data";
  const fs::path file = dataDir / "settings.db";
  {
    platform::Log quiet;
    quiet.SetEcho(false);
    fs::create_directories(dataDir);
    auto store = platform::SqliteSettingsStore::Open(file, quiet);
    store->SetInt("PLAYER_CASH", 700);
    store->SetInt("Rank", 7);
    store->SetInt("SessionsCount", 7);
  }
  const Progress earlier{700, 7, 7};

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = value",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto release = [&] {
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
  };
  std::thread timed;
  if (c.hold.count() > 0) {
    timed = std::thread([&] {
      std::this_thread::sleep_for(c.hold);
      release();
    });
  }
  const GameRun run = RunGame(dataDir);
  if (timed.joinable()) {
    timed.join();
  } else {
    release();
  }

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Occurrences(run.err, "cannot be read"), 1u) << run.err;
  const auto report = nlohmann::json::parse(run.out);
  const Progress reported{report["settings"].value("PLAYER_CASH", 0), report["settings"].value("Rank", 0),
                          report["settings"].value("SessionsCount", 0)};
  ASSERT_GT(reported.rounds, c.hold.count() > 0 ? earlier.rounds : 0) << "the run played no round";
  const Progress after = StoredIn(file);
  if (c.hold.count() > 0) {
    EXPECT_GE(reported.coins, earlier.coins + 50);
    EXPECT_GE(reported.rank, earlier.rank);
    EXPECT_EQ(after, reported) << "what the run played is what it saved";
    EXPECT_EQ(Occurrences(run.err, "not being saved"), 0u) << run.err;
  } else {
    EXPECT_LT(reported.coins, earlier.coins) << "the run counted from zero";
    EXPECT_EQ(after, earlier) << "the stored progress was written over";
    EXPECT_EQ(
        Occurrences(run.err, "progress of this run is not being saved because the file could not be read"),
        1u)
        << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Store, HeldAtStart,
                         ::testing::Values(HeldCase{"ForThreeSeconds", std::chrono::seconds(3)},
                                           HeldCase{"PastTheRetries", std::chrono::seconds(0)}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
