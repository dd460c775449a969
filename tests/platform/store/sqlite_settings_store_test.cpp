// The SQLite settings store against the outside world: its file format, damaged files, full disks
// and processes killed in the middle of writing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/full_disk.h"
#include "support/scratch_dir.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_settings_store.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::SqliteSettingsStore;

// Each test's folder is named after this suite.
class ScratchDir : public testing_support::ScratchDir {
 public:
  ScratchDir() : testing_support::ScratchDir("zumbly-store") {}
};

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as empty, which callers use for a missing -wal file or
  // acknowledgement log.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(std::size_t size) {
  // Seeded afresh on each call, so two damaged files made one after the other differ in content.
  std::mt19937 random(std::random_device{}());
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// Direct access to a database file, for making files the store did not write and reading what it did.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) {
    // ADD_FAILURE records the problem and carries on, since a constructor cannot use the ASSERT
    // macros, which return from the function.
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
  }
  // SQLite wants the handle closed even when opening failed. Closing the last connection to a WAL
  // database normally also folds the journal into the main file.
  ~RawDatabase() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
      ADD_FAILURE() << sql << ": " << error;
    // The message is allocated by SQLite and must be released with its own function; null is
    // accepted when there was no error.
    sqlite3_free(error);
  }
  // Returns the first column of the first row as text. A statement that does not compile, a result
  // without rows and a NULL all give an empty string.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      // The text belongs to the statement, so it is copied before sqlite3_finalize frees it.
      if (const auto* text = sqlite3_column_text(statement, 0)) result = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(statement);
    return result;
  }
  // Lends the handle for prepared statements; the RawDatabase still closes it, so statements must
  // be finalized before it goes.
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Copies moved aside next to `file`, without their -wal and -shm companions.
std::vector<fs::path> MovedAside(const fs::path& file) {
  std::vector<fs::path> moved;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match just at the start, so this is a prefix test:
    // "settings.db.corrupt-" followed by anything passes.
    if (name.rfind(prefix, 0) != 0) continue;
    if (name.ends_with("-wal") || name.ends_with("-shm")) continue;
    moved.push_back(entry.path());
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable.
  std::sort(moved.begin(), moved.end());
  return moved;
}

// Runs `body` in a forked child (for process-wide limits, or to be killed) and returns what it
// reported; empty means it found nothing wrong and ended normally.
std::string InChild(const std::function<std::string()>& body) {
  // Assertion failures in the child would be recorded in its own copy of GoogleTest and lost, so
  // findings travel back as text through this pipe.
  int channel[2];
  if (::pipe(channel) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    std::string report;
    // An exception must not escape into the child's copy of the test runner, so it becomes part of
    // the report.
    try {
      report = body();
    } catch (const std::exception& e) {
      report = std::string("exception: ") + e.what();
    }
    // A write to a pipe may take fewer bytes than offered, so the loop continues from where the
    // last one stopped.
    for (std::size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(channel[1], report.data() + done, report.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::_exit(report.empty() ? 0 : 1);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[512];
  // Reading ends at end-of-file, which needs the parent's own write end closed first. It also
  // comes before waitpid: a child with a report larger than the pipe's buffer would otherwise
  // block on writing while the parent waited for it to exit.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal cannot report, so the signal is added here and the result is never
  // empty in that case.
  if (!WIFEXITED(status)) report += fmt::format(" [child ended by signal {}]", WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && report.empty()) report = "child failed silently";
  return report;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  SqliteStoreTest() { log.SetEcho(false); }
  std::unique_ptr<SqliteSettingsStore> OpenStore() { return SqliteSettingsStore::Open(file, log); }

  ScratchDir dir;
  Log log;
  // Built from dir, so it must be declared after it. Tests may point it elsewhere before calling
  // OpenStore, which opens whatever path it holds at that moment.
  fs::path file = dir / "settings.db";
};

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  // lstat looks at the path itself, so a symbolic link would report its own mode and not that of
  // its target.
  if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path.string());
  return info.st_mode & 07777;
}

// Other users must not read a player's name and progress: every file the store makes is its owner's
// only, whatever the umask; a file the player already has keeps the mode they gave it.
TEST_F(SqliteStoreTest, FilesTheStoreMakesAreTheOwnersOnly) {
  struct Case {
    const char* name;
    const char* existing;  // bytes of a settings.db found at start, or null for none
    unsigned dbMode;       // of settings.db while the store is open
  };
  // The three cases take different ways to a usable file: none found, so one is made; text that is
  // no database, so it is replaced; and zero bytes, which count as a sound empty database and stay
  // in place with their 0644.
  for (const Case& c : {Case{"fresh", nullptr, 0600u},
                        Case{"replacing an unsound file", "not a database at all, only some text", 0600u},
                        Case{"a sound file of the player's", "", 0644u}}) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    file = scratch / "data" / "settings.db";
    if (c.existing) {
      fs::create_directories(file.parent_path());
      WriteBytes(file, c.existing);
      // Set explicitly, because the mode WriteBytes produced depends on the umask in force.
      fs::permissions(file, fs::perms(0644));
    }
    // With 022, a file made with SQLite's usual 0644 would stay readable by others, so 0600 below
    // has to come from the store itself.
    const mode_t oldMask = ::umask(022);
    auto store = OpenStore();
    ::umask(oldMask);
    // A write makes sure the -wal and -shm companions exist. They are checked while the store is
    // open, since SQLite normally removes them when the last connection closes.
    store->SetInt("Rank", 3);
    ASSERT_TRUE(store->persisting());
    EXPECT_EQ(ModeOf(file), c.dbMode);
    for (const char* suffix : {"-wal", "-shm"}) {
      const fs::path companion = file.string() + suffix;
      ASSERT_TRUE(fs::exists(companion)) << suffix;
      EXPECT_EQ(ModeOf(companion), c.dbMode) << suffix << " follows the main file";
    }
    // The directory's mode is checked just where the store made it; in the other cases the test
    // created it beforehand.
    if (!c.existing) {
      EXPECT_EQ(ModeOf(file.parent_path()), 0700u);
    }
  }
}

TEST_F(SqliteStoreTest, FreshFileIsMadeWithItsDirectoryAndMarkedAsOurs) {
  file = dir / "missing" / "deeper" / "settings.db";
  {
    // The inner scope closes the store, so the raw connection below reads what a finished session
    // leaves on disk.
    auto store = OpenStore();
    store->SetInt("Rank", 3);
    EXPECT_TRUE(store->persisting());
  }
  ASSERT_TRUE(fs::is_regular_file(file));
  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(SqliteSettingsStore::kApplicationId));
  // WAL mode is recorded in the database file, so a separate connection sees it too.
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("SELECT value FROM settings WHERE key = 'Rank'"), "3");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteStoreTest, SqlTextInKeysAndValuesIsStoredVerbatim) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'; DROP TABLE settings; --", "x"},
      {"key \"with\" quotes", "Robert'); DROP TABLE settings;--"},
      {"semi;colons;", "a;b;c"},
      {"like %_ wildcards", "100%_"},
      {"?1", "?2"},
      {"query", "SELECT * FROM settings WHERE 1=1"},
      {"null word", "NULL"},
      // Texts that look like numbers must stay texts.
      {"digits", "123"},
      {"hex", "0x1F"},
      {"exponent", "1e3"},
  };
  {
    auto store = OpenStore();
    for (const auto& [key, value] : cases) store->SetString(key, value);
    store->SetInt("coins", 150);
  }
  auto store = OpenStore();
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store->GetString(key, "missing"), value);
    // The text "123" must not turn into the number 123. A column with numeric affinity would
    // convert it, and "1e3" as well, so this also guards the table's declaration.
    EXPECT_EQ(store->GetInt(key, -1), -1);
  }
  EXPECT_EQ(store->GetInt("coins"), 150);
  // The ten texts plus "coins" make eleven entries; had one of the keys run as SQL, the table or
  // this count would show it.
  EXPECT_EQ(store->Entries().size(), cases.size() + 1);
  // Nothing else went wrong: the only lines are one per text read as a number.
  EXPECT_EQ(log.Lines().size(), cases.size());
  EXPECT_EQ(log.Count("holds text where a number belongs"), cases.size());
}

TEST_F(SqliteStoreTest, ValuesWrittenByOtherToolsAreReadSafely) {
  // Lets the store create its own table first, so the rows inserted below meet its real layout.
  OpenStore().reset();
  {
    RawDatabase raw(file);
    raw.Exec(
        "INSERT INTO settings VALUES ('big', 1099511627776), ('small', -1099511627776), ('real', 2.5),"
        " ('blob', x'00ff'), ('nothing', NULL), ('text', 'ok')");
  }
  auto store = OpenStore();
  // 1099511627776 is 2 to the power of 40, beyond a 32-bit int, so it reads as the nearest limit
  // and not as its low bits, which would be 0.
  EXPECT_EQ(store->GetInt("big"), INT_MAX);
  EXPECT_EQ(store->GetInt("small"), INT_MIN);
  EXPECT_EQ(store->GetString("text"), "ok");
  for (const char* key : {"real", "blob", "nothing"}) EXPECT_FALSE(store->HasKey(key)) << key;
  // Three unusable rows give a single line between them, not one line each.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Count("neither numbers nor text"), 1u);
  // A key whose stored value was unusable is not blocked: writing replaces the old row and reads
  // back normally.
  store->SetInt("real", 4);
  EXPECT_EQ(store->GetInt("real"), 4);
  EXPECT_TRUE(store->persisting());
}

TEST_F(SqliteStoreTest, TextWhereANumberBelongsReadsAsTheDefaultAndIsSaidOnce) {
  OpenStore().reset();
  RawDatabase(file).Exec("INSERT INTO settings VALUES ('PLAYER_CASH', 'lots'), ('Rank', 3)");
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("PLAYER_CASH", 7), 7);
  // The second read gives the same default but adds no line, which the count of one below
  // confirms.
  EXPECT_EQ(store->GetInt("PLAYER_CASH", 7), 7);
  EXPECT_EQ(store->GetInt("Rank"), 3);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("\"PLAYER_CASH\""), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(store->GetString("PLAYER_CASH"), "lots") << "the stored text stays until the key is written";
  store->SetInt("PLAYER_CASH", 10);
  EXPECT_EQ(store->GetInt("PLAYER_CASH"), 10);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SqliteStoreTest, AnUnmarkedDatabaseHoldingOnlyOurTableIsAdopted) {
  OpenStore().reset();
  // Zero is the value SQLite gives a database whose application id was never set, so this looks
  // like a file without the store's mark.
  RawDatabase(file).Exec("PRAGMA application_id = 0; INSERT INTO settings VALUES ('Rank', 5)");
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("Rank"), 5);
  EXPECT_TRUE(MovedAside(file).empty());
  EXPECT_TRUE(log.Lines().empty());
}

// A real database with many rows, checkpointed so that all of it sits in the main file.
void MakeLargeDatabase(const fs::path& file) {
  Log quiet;
  quiet.SetEcho(false);
  // Opening and closing a store lays down the table, so the rows are added to a genuine settings
  // database.
  SqliteSettingsStore::Open(file, quiet).reset();
  RawDatabase raw(file);
  // A single transaction around the inserts avoids a separate commit for each of the 3000 rows.
  raw.Exec("BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(raw.get(), "INSERT INTO settings VALUES (?1, ?2)", -1, &insert, nullptr);
  for (int i = 0; i < 3000; ++i) {
    const std::string key = fmt::format("key-{:05}", i);
    const std::string value =
        fmt::format("value {} {}", i, std::string(static_cast<std::size_t>(i % 97), 'v'));
    // SQLITE_TRANSIENT makes SQLite take its own copy, as key and value are destroyed at the end
    // of each pass.
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  raw.Exec("COMMIT");
  // Moves the journal's pages into the main file and empties the journal. Otherwise cutting the
  // main file might leave rows recoverable from the -wal.
  raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

struct DamageCase {
  const char* name;
  // Called with a path where nothing exists yet, inside a folder made for that case alone.
  std::function<void(const fs::path&)> make;
  bool movedAside;
};

TEST_F(SqliteStoreTest, DamagedFilesAreMovedAsideAndReplaced) {
  const std::vector<DamageCase> cases = {
      {"random bytes, with a stale journal beside them",
       [](const fs::path& f) {
         WriteBytes(f, RandomBytes(64 * 1024));
         WriteBytes(f.string() + "-wal", RandomBytes(8 * 1024));
         WriteBytes(f.string() + "-shm", RandomBytes(32 * 1024));
       },
       true},
      {"torn to half its size",
       [](const fs::path& f) {
         MakeLargeDatabase(f);
         const auto size = fs::file_size(f);
         // ASSERT returns just from this lambda, so the file then stays whole while the test
         // function goes on with the failure recorded.
         ASSERT_GT(size, 64u * 1024u) << "too small to tear meaningfully";
         fs::resize_file(f, size / 2);
       },
       true},
      {"another application's database",
       [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Exec("PRAGMA application_id = 305419896; CREATE TABLE scores(name TEXT, points INT)");
       },
       true},
      {"a database without our mark holding another program's table",
       [](const fs::path& f) { RawDatabase(f).Exec("CREATE TABLE scores(name TEXT, points INT)"); }, true},
      {"a database without our mark holding another program's view",
       [](const fs::path& f) { RawDatabase(f).Exec("CREATE VIEW answers AS SELECT 42"); }, true},
      {"a table of our name with another layout",
       [](const fs::path& f) { RawDatabase(f).Exec("CREATE TABLE settings(name TEXT, value INT)"); }, true},
      {"a directory in its place", [](const fs::path& f) { fs::create_directory(f); }, true},
      {"zero length", [](const fs::path& f) { WriteBytes(f, ""); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir caseDir;
    const fs::path damaged = caseDir / "settings.db";
    c.make(damaged);
    // The directory case has no bytes to compare, so its contents are skipped later and just the
    // move itself is checked.
    const bool wasFile = fs::is_regular_file(damaged);
    // Both files are read before the store opens them, to serve as the reference for the copies
    // moved aside.
    const std::string original = wasFile ? ReadBytes(damaged) : std::string();
    const std::string originalWal = ReadBytes(damaged.string() + "-wal");
    Log caseLog;
    caseLog.SetEcho(false);
    {
      auto store = SqliteSettingsStore::Open(damaged, caseLog);
      store->SetString("after", "damage");
      EXPECT_TRUE(store->persisting());
      EXPECT_EQ(store->GetString("after"), "damage");
    }

    const auto moved = MovedAside(damaged);
    if (c.movedAside) {
      ASSERT_EQ(moved.size(), 1u);
      ASSERT_EQ(caseLog.Lines().size(), 1u);
      // The one log line has to name the new path, so that a player can find the old file.
      EXPECT_NE(caseLog.Lines()[0].find(moved[0].string()), std::string::npos) << caseLog.Lines()[0];
      if (wasFile) {
        // EXPECT_TRUE on a comparison keeps a failure from printing tens of kilobytes of binary
        // data, as EXPECT_EQ would.
        EXPECT_TRUE(ReadBytes(moved[0]) == original) << "the moved copy must be the old file, untouched";
      }
      if (!originalWal.empty()) {
        EXPECT_TRUE(ReadBytes(moved[0].string() + "-wal") == originalWal)
            << "the journal must move with its file";
      }
    } else {
      EXPECT_TRUE(moved.empty());
      EXPECT_TRUE(caseLog.Lines().empty());
    }

    // A separate log shows that the replacement is itself sound: reopening it must say nothing,
    // and it must hold one entry, with none carried over from the damaged file.
    Log reopenLog;
    reopenLog.SetEcho(false);
    auto reopened = SqliteSettingsStore::Open(damaged, reopenLog);
    EXPECT_EQ(reopened->GetString("after"), "damage");
    EXPECT_EQ(reopened->Entries().size(), 1u);
    EXPECT_TRUE(reopenLog.Lines().empty());
  }
}

TEST_F(SqliteStoreTest, EachDamagedFileGetsItsOwnName) {
  for (int i = 0; i < 2; ++i) {
    WriteBytes(file, RandomBytes(16 * 1024));
    // Clears companions of an earlier store, so both rounds present a damaged main file alone;
    // removing a missing file is no error.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    // The store is a temporary, closed at the end of this statement, before the next round
    // overwrites the file.
    OpenStore()->SetInt("round", i);
  }
  // The rounds follow each other quickly, so names must differ even then, or the second copy would
  // replace the first.
  EXPECT_EQ(MovedAside(file).size(), 2u);
  EXPECT_EQ(log.Count("unsound"), 2u);
}

void ExpectNumberedKeys(SqliteSettingsStore& store, int count, const std::string& padding) {
  for (int i = 0; i < count; ++i) {
    // Key 7 is "key007" and holds "7" followed by the padding, so a value stored under the wrong
    // key is noticed. ASSERT stops at the first mismatch.
    ASSERT_EQ(store.GetString(fmt::format("key{:03}", i)), fmt::format("{}{}", i, padding)) << i;
  }
}

TEST_F(SqliteStoreTest, FileSizeLimitKeepsValuesInMemoryUntilLifted) {
  constexpr int kKeys = 200;
  const std::string padding(300, 'x');
  // Runs in a child because the limit applies to a whole process. SIGXFSZ is ignored there, since
  // its default action would end the process; ignored, an oversized write fails with an error the
  // store can handle.
  const std::string report = InChild([&]() -> std::string {
    ::signal(SIGXFSZ, SIG_IGN);
    Log childLog;
    childLog.SetEcho(false);
    auto store = SqliteSettingsStore::Open(file, childLog);
    store->SetInt("before", 1);
    rlimit original{};
    ::getrlimit(RLIMIT_FSIZE, &original);
    rlimit small = original;
    // Lowers just the soft limit. The hard one stays, so the process may raise the soft limit
    // again without privileges. The 200 values alone take 60,000 of these 65,536 bytes, and keys
    // and page overhead come on top.
    small.rlim_cur = 64 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return "setrlimit failed";

    std::string problems;
    bool failedSome = false;
    for (int i = 0; i < kKeys; ++i) {
      store->SetString(fmt::format("key{:03}", i), fmt::format("{}{}", i, padding));
      // Remembers a failure at any point in the loop, while the check after it asks about the
      // state at the end.
      failedSome = failedSome || !store->persisting();
    }
    if (!failedSome) problems += "no write ever failed under the limit; ";
    if (store->persisting()) problems += "persisting() is true while writes fail; ";
    for (int i = 0; i < kKeys; ++i) {
      if (store->GetString(fmt::format("key{:03}", i)) != fmt::format("{}{}", i, padding)) {
        problems += fmt::format("key{:03} lost in memory; ", i);
      }
    }
    // 200 numbered keys plus "before" make 201 entries, counted while part of them cannot be on
    // disk.
    if (store->Entries().size() != kKeys + 1)
      problems += fmt::format("{} entries; ", store->Entries().size());
    // One line for the whole outage, however many writes fail during it.
    if (childLog.Count("not being saved") != 1) {
      problems += fmt::format("{} 'not being saved' lines; ", childLog.Count("not being saved"));
    }

    ::setrlimit(RLIMIT_FSIZE, &original);
    // One ordinary write after the limit is lifted has to save the earlier values too, which the
    // parent checks below by opening the file.
    store->SetInt("after", 2);
    if (!store->persisting()) problems += "still not persisting after the limit was lifted; ";
    return problems;
  });
  EXPECT_EQ(report, "");

  // The child's memory is gone, so whatever is found here was read from disk.
  auto store = OpenStore();
  ExpectNumberedKeys(*store, kKeys, padding);
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("after"), 2);
  EXPECT_TRUE(log.Lines().empty());
}

using testing_support::FillUp;

TEST_F(SqliteStoreTest, FullFileSystemKeepsValuesInMemoryUntilSpaceReturns) {
  const fs::path mountPoint = dir / "small";
  fs::create_directory(mountPoint);
  // Mounting needs privileges, so without them the test is skipped and not failed.
  if (::mount("zumbly-test", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs (" << std::strerror(errno) << "); this case needs root";
  }
  struct Unmount {
    fs::path at;
    // A lazy unmount works even if a file there is still open. As a local, this runs before the
    // fixture's scratch folder is destroyed, also when the test ends early.
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint};

  constexpr int kKeys = 60;
  const std::string padding(500, 'y');
  file = mountPoint / "settings.db";
  {
    auto store = OpenStore();
    store->SetInt("before", 1);
    // Filled after the store has opened and written once, so the shortage hits a working store and
    // not its creation.
    FillUp(mountPoint / "filler");
    bool failedSome = false;
    for (int i = 0; i < kKeys; ++i) {
      store->SetString(fmt::format("key{:03}", i), fmt::format("{}{}", i, padding));
      failedSome = failedSome || !store->persisting();
    }
    EXPECT_TRUE(failedSome);
    EXPECT_FALSE(store->persisting());
    ExpectNumberedKeys(*store, kKeys, padding);
    EXPECT_EQ(log.Count("not being saved"), 1u);

    fs::remove(mountPoint / "filler");
    // Freed space alone changes nothing until the next write, which must also bring over the
    // values held in memory.
    store->SetInt("after", 2);
    EXPECT_TRUE(store->persisting());
  }
  // Drops the expected line about the outage, so the last check covers just what reopening logs.
  log.Clear();
  auto store = OpenStore();
  ExpectNumberedKeys(*store, kKeys, padding);
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_EQ(store->GetInt("after"), 2);
  EXPECT_TRUE(log.Lines().empty());
}

// Counts up under `key` forever, appending each value the store acknowledged to `acknowledged`.
[[noreturn]] void WriteUntilKilled(const fs::path& file, const std::string& key,
                                   const fs::path& acknowledged) {
  Log quiet;
  quiet.SetEcho(false);
  const int ackFd = ::open(acknowledged.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  auto store = SqliteSettingsStore::Open(file, quiet);
  for (int value = 1;; ++value) {
    store->SetInt(key, value);
    // A value the store could not save is not acknowledged; the loop moves on to the next number.
    if (!store->persisting()) continue;
    const std::string line = fmt::format("{}\n", value);
    // The acknowledgement is written after the store has the value and before the next SetInt. The
    // log therefore never runs ahead of the store and trails it by at most one. Status 3 shows up
    // in the test as a writer that ended by itself.
    if (::write(ackFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::fdatasync(ackFd) != 0) {
      ::_exit(3);
    }
  }
}

// The last complete line of an acknowledgement log, or 0 when nothing was acknowledged.
int LastAcknowledged(const fs::path& acknowledged) {
  std::string text = ReadBytes(acknowledged);
  // A kill may cut the last line short, so text after the final newline is dropped: "1\n2\n3"
  // becomes "1\n2", and the result is 2.
  if (const auto end = text.rfind('\n'); end != std::string::npos) {
    text.resize(end);
  } else {
    return 0;
  }
  const auto start = text.rfind('\n');
  // With a single line left there is no earlier newline, and the number starts at position 0.
  return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1));
}

TEST_F(SqliteStoreTest, AcknowledgedWritesSurviveSigkill) {
  constexpr int kRounds = 3;
  constexpr int kWriters = 4;
  OpenStore().reset();  // writers only ever open an existing file
  std::mt19937 random(std::random_device{}());
  // The wide range lets kills land at different stages, from opening the store to well into the
  // writing.
  std::uniform_int_distribution<int> lifetimeMs(3, 300);
  int totalAcknowledged = 0;

  for (int round = 0; round < kRounds; ++round) {
    struct Writer {
      std::string key;
      fs::path acknowledged;
      std::chrono::milliseconds lifetime;
      pid_t pid;
    };
    std::vector<Writer> writers;
    const auto start = std::chrono::steady_clock::now();
    for (int w = 0; w < kWriters; ++w) {
      // Round and writer number go into both names, so a round neither reads nor continues the
      // counts of an earlier one.
      Writer writer{fmt::format("writer-{}-{}", round, w), dir / fmt::format("ack-{}-{}", round, w),
                    std::chrono::milliseconds(lifetimeMs(random)), 0};
      writer.pid = ::fork();
      // WriteUntilKilled never returns, so the child cannot reach the parent's code below.
      if (writer.pid == 0) WriteUntilKilled(file, writer.key, writer.acknowledged);
      ASSERT_GT(writer.pid, 0);
      writers.push_back(writer);
    }
    // Lifetimes count from one shared start, so killing in ascending order lets a single thread
    // keep to each deadline.
    std::sort(writers.begin(), writers.end(),
              [](const Writer& a, const Writer& b) { return a.lifetime < b.lifetime; });
    for (const auto& writer : writers) {
      std::this_thread::sleep_until(start + writer.lifetime);
      ::kill(writer.pid, SIGKILL);
    }
    for (const auto& writer : writers) {
      int status = 0;
      ::waitpid(writer.pid, &status, 0);
      // Being killed is the one accepted end; an exit or crash of its own would mean that the
      // writer had met an error.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << writer.key << " ended on its own before it was killed (status " << status << ")";
    }

    // Opened once the writers have been reaped, so nobody else writes during the checks. It closes
    // at the end of the round, so the next forks do not inherit an open SQLite connection.
    auto store = OpenStore();
    for (const auto& writer : writers) {
      const int last = LastAcknowledged(writer.acknowledged);
      totalAcknowledged += last;
      const int stored = store->GetInt(writer.key, 0);
      // If 41 was the last value acknowledged, 41 or 42 may be stored: 42 when the kill fell
      // between saving it and logging it.
      EXPECT_GE(stored, last) << writer.key << " lost an acknowledged write";
      // At most the one write that was under way when the kill came may be there unacknowledged.
      EXPECT_LE(stored, last + 1) << writer.key;
    }
  }
  // Without this, a run in which each writer died before its first write would pass by comparing 0
  // with 0.
  EXPECT_GT(totalAcknowledged, 0) << "no writer got a single write acknowledged";
  EXPECT_TRUE(log.Lines().empty());
  // A journal left by a killed writer is a normal state to recover from, not damage, so no file
  // may be moved aside.
  EXPECT_TRUE(MovedAside(file).empty());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
