// The kill loop: the real game plays on its autopilot and is killed at random moments, again and
// again, on one data directory. After every kill the settings file must pass SQLite's integrity
// check, and the coins, rank points and rounds played must agree with each other and never go down.
//
// ZUMBLY_KILLS sets how many kills (else ZUMBLY_KILLS_DEFAULT, else 12); ZUMBLY_KILL_BINARY runs another
// build of the game instead of this one (to compare builds); ZUMBLY_KILL_DIR keeps the data directory there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "core/constants.h"
#include "support/game_process.h"
#include "support/scratch_dir.h"
#include "ui/loose.h"
#include "ui/win.h"

namespace {

namespace fs = std::filesystem;

// What the game has booked, as the file holds it.
struct Tally {
  std::int64_t coins = 0;
  std::int64_t rank = 0;
  std::int64_t rounds = 0;
};

std::string Describe(const Tally& t) {
  return fmt::format("{} coins, rank {}, {} rounds", t.coins, t.rank, t.rounds);
}

// Reads the file as the next start would find it: the -wal is left for the game to replay.
// Answers an empty string or what is wrong with the file.
std::string ReadTally(const fs::path& file, Tally& tally) {
  if (!fs::exists(file)) return {};
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open the settings file";
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, 5000);
  std::string problem;
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (sqlite3_step(check) != SQLITE_ROW) {
    problem = std::string("integrity check did not run: ") + sqlite3_errmsg(db);
  } else if (const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
             std::string(verdict ? verdict : "") != "ok") {
    problem = std::string("integrity check: ") + (verdict ? verdict : "");
  }
  sqlite3_finalize(check);
  const std::pair<std::string, std::int64_t*> keys[] = {{std::string(Constants::cashString), &tally.coins},
                                                        {"Rank", &tally.rank},
                                                        {"SessionsCount", &tally.rounds}};
  for (const auto& [key, value] : keys) {
    sqlite3_stmt* select = nullptr;
    // A kill before the first write leaves no table: that counts as nothing stored.
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr) !=
        SQLITE_OK)
      break;
    sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_STATIC);
    *value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : 0;
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return problem;
}

// How the game books a round's result (ui/win.cpp, ui/loose.cpp, core/game_manager.cpp): a win
// adds Win::kReward coins, one rank point and one round, all in the frame the round is won; a loss
// adds its round at once and Loose::kReward coins when its panel shows a second later, so a kill
// in between leaves that loss unpaid for good. The autopilot never takes a tripled reward.
// Answers an empty string when `after` can follow `before`.
std::string Inconsistency(const Tally& before, const Tally& after) {
  const std::int64_t wins = after.rank - before.rank;
  const std::int64_t rounds = after.rounds - before.rounds;
  const std::int64_t coins = after.coins - before.coins;
  if (wins < 0 || rounds < 0 || coins < 0) return "a value went down";
  if (wins > rounds) return "a rank point without its round";
  const std::int64_t lossCoins = coins - wins * Win::kReward;
  if (lossCoins < 0) return "a rank point without its coins";
  if (lossCoins % Loose::kReward != 0) return "coins that are no round's reward";
  if (lossCoins / Loose::kReward > rounds - wins) return "coins without their round";
  return {};
}

pid_t StartGame(const std::string& binary, const fs::path& dataDir, const fs::path& output,
                const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--headless", "--autoplay", "--data-dir", dataDir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return testing_support::SpawnGame(binary, args, {.out = {}, .err = output, .appendErr = true});
}

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

TEST(KillLoop, ProgressStaysSoundAndConsistentThroughKills) {
  const int kills = EnvInt("ZUMBLY_KILLS", EnvInt("ZUMBLY_KILLS_DEFAULT", 12));
  const char* otherBinary = std::getenv("ZUMBLY_KILL_BINARY");
  const std::string binary = otherBinary && *otherBinary ? otherBinary : ZUMBLY_BINARY;
  testing_support::ScratchDir scratch("zumbly-kill-loop");
  const char* keptDir = std::getenv("ZUMBLY_KILL_DIR");
  const fs::path dataDir = keptDir && *keptDir ? fs::path(keptDir) : scratch / "data";
  fs::create_directories(dataDir);
  const fs::path file = dataDir / "settings.db";
  const fs::path output = scratch / "stderr.txt";

  std::mt19937 random(std::random_device{}());
  // Long enough, often, for the autopilot to finish rounds (a second or two each on a debug build).
  std::uniform_int_distribution<int> lifetimeMs(20, 2000);
  Tally last;
  ASSERT_EQ(ReadTally(file, last), "");
  const Tally first = last;
  int inconsistent = 0;
  int unsound = 0;
  int roundsBooked = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t pid = StartGame(binary, dataDir, output, {"--seconds", "100000"});
    ASSERT_GT(pid, 0) << "cannot start " << binary;
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own (status " << WEXITSTATUS(status)
                                     << "); see " << output;

    Tally now;
    if (const std::string problem = ReadTally(file, now); !problem.empty()) {
      ++unsound;
      ADD_FAILURE() << "after kill " << kill << ": " << problem;
      continue;
    }
    if (const std::string problem = Inconsistency(last, now); !problem.empty()) {
      ++inconsistent;
      ADD_FAILURE() << "after kill " << kill << ": " << problem << " (" << Describe(last) << " became "
                    << Describe(now) << ")";
    }
    roundsBooked += static_cast<int>(std::max<std::int64_t>(0, now.rounds - last.rounds));
    last = now;
  }

  // A run that ends by itself keeps its last frame and goes on from what the kills left.
  const pid_t pid = StartGame(binary, dataDir, output, {"--seconds", "90"});
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "; see " << output;
  Tally final;
  EXPECT_EQ(ReadTally(file, final), "");
  EXPECT_EQ(Inconsistency(last, final), "") << Describe(last) << " became " << Describe(final);
  EXPECT_GT(final.rounds, last.rounds) << "a whole run booked no round";

  std::printf(
      "kill loop: %d kills of %s, %d rounds booked between kills, %d inconsistent, %d unsound; %s to %s\n",
      kills, binary.c_str(), roundsBooked, inconsistent, unsound, Describe(first).c_str(),
      Describe(final).c_str());
}

}  // namespace
