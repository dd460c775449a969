// The SQLite settings store and the player's progress: a value on disk is only ever written over
// once it has been read, and the writes of one frame reach the disk as one transaction.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_settings_store.h"
#include "platform/testing/harness.h"
#include "support/full_disk.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::SettingsStore;
using platform::SqliteSettingsStore;
using platform::SqliteStoreOptions;

struct Progress {
  int cash = 0;
  int rank = 0;
  friend bool operator==(const Progress&, const Progress&) = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
  return out << p.cash << " coins, rank " << p.rank;
}

constexpr const char* kCash = "PLAYER_CASH";
constexpr const char* kRank = "Rank";

// What an earlier run left behind.
void Seed(const fs::path& file, Progress progress) {
  Log quiet;
  quiet.SetEcho(false);
  auto store = SqliteSettingsStore::Open(file, quiet);
  store->SetInt(kCash, progress.cash);
  store->SetInt(kRank, progress.rank);
  ASSERT_TRUE(store->persisting());
}

// A won round as the game books it: one frame that adds to what it read.
void WinARound(SettingsStore& store) {
  store.BeginFrame();
  store.SetInt(kCash, store.GetInt(kCash) + 100);
  store.SetInt(kRank, store.GetInt(kRank) + 1);
  store.EndFrame();
}

Progress Read(SettingsStore& store) {
  return {store.GetInt(kCash, -1), store.GetInt(kRank, -1)};
}

// The file as another program reads it, the store not involved.
class Raw {
 public:
  explicit Raw(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot open " << file;
    sqlite3_busy_timeout(db_, 2000);
  }
  ~Raw() { sqlite3_close(db_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;

  // -1 for a missing key.
  int Int(const char* key) {
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
  }
  Progress progress() { return {Int(kCash), Int(kRank)}; }
  sqlite3* get() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

Progress OnDisk(const fs::path& file) {
  return Raw(file).progress();
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Something of the outside world that keeps an existing settings file from being read at start.
class Blocker {
 public:
  virtual ~Blocker() = default;
  // Where the settings file lives for this blocker, under `dir`; nullopt (with a reason) when this
  // machine cannot set the blocker up.
  virtual std::optional<fs::path> Place(const fs::path& dir, std::string& whyNot) = 0;
  virtual void Block() = 0;
  virtual void Release() = 0;
};

// Another program holds the file in SQLite's exclusive locking mode, past any busy timeout.
class LockHolder final : public Blocker {
 public:
  ~LockHolder() override { Release(); }
  std::optional<fs::path> Place(const fs::path& dir, std::string&) override {
    return file_ = dir / "settings.db";
  }
  void Block() override {
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db_), SQLITE_OK);
    ASSERT_TRUE(Exec(db_, "PRAGMA locking_mode=EXCLUSIVE"));
    ASSERT_TRUE(Exec(db_, "BEGIN EXCLUSIVE"));
    ASSERT_TRUE(Exec(db_, "UPDATE settings SET value = value"));
  }
  void Release() override {
    if (!db_) return;
    Exec(db_, "ROLLBACK");
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  fs::path file_;
  sqlite3* db_ = nullptr;
};

// The file system holding the file is full to the last byte, and space comes back later.
class FullDisk final : public Blocker {
 public:
  ~FullDisk() override {
    if (!mountPoint_.empty()) ::umount2(mountPoint_.c_str(), MNT_DETACH);
  }
  std::optional<fs::path> Place(const fs::path& dir, std::string& whyNot) override {
    const fs::path at = dir / "small";
    fs::create_directory(at);
    if (::mount("zumbly-test", at.c_str(), "tmpfs", 0, "size=512k") != 0) {
      whyNot = fmt::format("cannot mount a small tmpfs ({}); a full disk needs root to make",
                           std::strerror(errno));
      return std::nullopt;
    }
    mountPoint_ = at;
    return at / "settings.db";
  }
  void Block() override { testing_support::FillUp(mountPoint_ / "filler"); }
  void Release() override { fs::remove(mountPoint_ / "filler"); }

 private:
  fs::path mountPoint_;
};

// The data directory cannot be written (so SQLite cannot make the files it reads through), and
// becomes writable later. Root ignores directory modes, so for root it is a read-only bind mount.
class ReadOnlyDirectory final : public Blocker {
 public:
  ~ReadOnlyDirectory() override {
    Release();
    if (mounted_) ::umount2(data_.c_str(), MNT_DETACH);
  }
  std::optional<fs::path> Place(const fs::path& dir, std::string& whyNot) override {
    data_ = dir / "data";
    fs::create_directory(data_);
    if (::geteuid() == 0 && ::mount(data_.c_str(), data_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      whyNot = fmt::format("cannot bind-mount the directory ({})", std::strerror(errno));
      return std::nullopt;
    }
    mounted_ = ::geteuid() == 0;
    return data_ / "settings.db";
  }
  void Block() override {
    if (mounted_) {
      ASSERT_EQ(::mount(nullptr, data_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0)
          << std::strerror(errno);
    } else {
      fs::permissions(data_, fs::perms(0555));
    }
    blocked_ = true;
  }
  void Release() override {
    if (blocked_) {
      if (mounted_) {
        ::mount(nullptr, data_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr);
      } else {
        fs::permissions(data_, fs::perms(0700));
      }
      blocked_ = false;
    }
  }

 private:
  fs::path data_;
  bool mounted_ = false;
  bool blocked_ = false;
};

struct UnreadableCase {
  const char* name;
  std::function<std::unique_ptr<Blocker>()> make;
  // Whether the file becomes readable while the store is still trying, or only after it gave up.
  bool releasedWhileTrying;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

class UnreadableAtStart : public ::testing::TestWithParam<UnreadableCase> {
 protected:
  UnreadableAtStart() { log.SetEcho(false); }
  testing_support::ScratchDir dir{"zumbly-store-progress"};
  Log log;
};

// A start that cannot read what an earlier run stored must not later write over it with values
// counted from zero: it tries again for a while, and failing that plays the run in memory and
// leaves the file exactly as it was, for the next run to read.
TEST_P(UnreadableAtStart, StoredProgressIsNeverOverwrittenUnread) {
  const UnreadableCase& c = GetParam();
  std::unique_ptr<Blocker> blocker = c.make();
  std::string whyNot;
  const std::optional<fs::path> file = blocker->Place(dir.path(), whyNot);
  if (!file) GTEST_SKIP() << whyNot;
  const Progress earlier{700, 7};
  Seed(*file, earlier);
  blocker->Block();

  std::thread releaser;
  if (c.releasedWhileTrying) {
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      blocker->Release();
    });
  }
  // Tests wait a little for the lock at each try; the game waits longer.
  auto store = SqliteSettingsStore::Open(
      *file, log,
      SqliteStoreOptions{.readRetrySeconds = c.releasedWhileTrying ? 60.0 : 0.3, .busyTimeoutMs = 50});
  if (releaser.joinable()) releaser.join();
  EXPECT_EQ(log.Count("cannot be read"), 1u) << "the first try must fail and say it tries again";

  if (c.releasedWhileTrying) {
    EXPECT_EQ(Read(*store), earlier);
    WinARound(*store);
    EXPECT_TRUE(store->persisting());
    store.reset();
    EXPECT_EQ(OnDisk(*file), (Progress{800, 8}));
    return;
  }

  EXPECT_TRUE(store->leftAlone());
  EXPECT_FALSE(store->persisting());
  EXPECT_EQ(log.Count("progress of this run is not being saved because the file could not be read"), 1u);
  // The run plays on from zero, in memory, before and after the file becomes readable.
  WinARound(*store);
  blocker->Release();
  WinARound(*store);
  store->SetString("PlayerName", "Ana");
  EXPECT_EQ(Read(*store), (Progress{200, 2}));
  EXPECT_EQ(log.Count("not being saved"), 1u) << "said once, not at every write";
  store.reset();

  EXPECT_EQ(OnDisk(*file), earlier);
  // The next run finds the earlier progress and adds to it.
  Log next;
  next.SetEcho(false);
  store = SqliteSettingsStore::Open(*file, next);
  EXPECT_EQ(Read(*store), earlier);
  EXPECT_FALSE(store->HasKey("PlayerName"));
  WinARound(*store);
  store.reset();
  EXPECT_EQ(OnDisk(*file), (Progress{800, 8}));
  EXPECT_TRUE(next.Lines().empty()) << next.Lines().front();
}

template <class T>
std::function<std::unique_ptr<Blocker>()> Make() {
  return [] { return std::make_unique<T>(); };
}

INSTANTIATE_TEST_SUITE_P(
    Store, UnreadableAtStart,
    ::testing::Values(UnreadableCase{"LockedPastTheRetries", Make<LockHolder>(), false},
                      UnreadableCase{"LockedWhileTrying", Make<LockHolder>(), true},
                      UnreadableCase{"FullDiskPastTheRetries", Make<FullDisk>(), false},
                      UnreadableCase{"FullDiskWhileTrying", Make<FullDisk>(), true},
                      UnreadableCase{"ReadOnlyDirectoryPastTheRetries", Make<ReadOnlyDirectory>(), false},
                      UnreadableCase{"ReadOnlyDirectoryWhileTrying", Make<ReadOnlyDirectory>(), true}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.name); });

// With no file at start nothing was stored, so there is nothing to overwrite: the run keeps its
// values in memory and saves them once the directory can be written. A file that turns up in the
// meantime holding values the run never read is left alone all the same.
TEST(StoreWithoutAFile, ReadOnlyDirectorySavesOnceWritableUnlessValuesAppeared) {
  struct Case {
    const char* name;
    std::optional<Progress> appearsMeanwhile;
    Progress onDiskAfter;
  };
  for (const Case& c : {Case{"nothing appears", std::nullopt, {200, 2}},
                        Case{"another program writes a file", Progress{700, 7}, {700, 7}}}) {
    SCOPED_TRACE(c.name);
    testing_support::ScratchDir dir{"zumbly-store-progress"};
    ReadOnlyDirectory blocker;
    std::string whyNot;
    const std::optional<fs::path> file = blocker.Place(dir.path(), whyNot);
    if (!file) GTEST_SKIP() << whyNot;
    blocker.Block();
    Log log;
    log.SetEcho(false);
    auto store = SqliteSettingsStore::Open(*file, log, {.readRetrySeconds = 60, .busyTimeoutMs = 50});
    EXPECT_FALSE(log.Contains("trying again")) << "an absent file is not waited for";
    WinARound(*store);
    EXPECT_FALSE(store->persisting());
    blocker.Release();
    if (c.appearsMeanwhile) Seed(*file, *c.appearsMeanwhile);
    WinARound(*store);
    EXPECT_EQ(Read(*store), (Progress{200, 2}));
    EXPECT_EQ(store->persisting(), !c.appearsMeanwhile);
    EXPECT_EQ(store->leftAlone(), c.appearsMeanwhile.has_value());
    store.reset();
    EXPECT_EQ(OnDisk(*file), c.onDiskAfter);
  }
}

// One frame's writes reach the disk together at its end; reads within the frame see them, and
// writes outside any frame are kept at once.
TEST(StoreFrames, AFrameIsOneTransactionCommittedAtItsEnd) {
  testing_support::ScratchDir dir{"zumbly-store-progress"};
  const fs::path file = dir / "settings.db";
  Log log;
  log.SetEcho(false);
  auto store = SqliteSettingsStore::Open(file, log);
  Raw other(file);

  store->SetInt(kRank, 1);
  EXPECT_EQ(other.Int(kRank), 1) << "outside a frame a write is kept at once";

  store->BeginFrame();
  store->SetInt(kCash, 100);
  store->SetInt(kRank, 2);
  store->SetInt("SessionsCount", 1);
  store->DeleteKey("NamesOn");
  EXPECT_EQ(Read(*store), (Progress{100, 2}));
  EXPECT_EQ(other.progress(), (Progress{-1, 1})) << "nothing of the frame is on disk before its end";
  EXPECT_EQ(other.Int("SessionsCount"), -1);
  store->EndFrame();
  EXPECT_EQ(other.progress(), (Progress{100, 2}));
  EXPECT_EQ(other.Int("SessionsCount"), 1);
  EXPECT_TRUE(store->persisting());

  // What a frame wrote last is kept when the store closes inside it.
  store->BeginFrame();
  store->SetInt(kCash, 150);
  store.reset();
  EXPECT_EQ(other.Int(kCash), 150);
  EXPECT_TRUE(log.Lines().empty());
}

// Frames that each write three keys, killed at random moments: every survivor holds one frame
// whole, never the keys of two different frames.
TEST(StoreFrames, KilledFramesAreKeptWholeOrLostWhole) {
  testing_support::ScratchDir dir{"zumbly-store-progress"};
  const fs::path file = dir / "settings.db";
  {
    Log quiet;
    quiet.SetEcho(false);
    auto store = SqliteSettingsStore::Open(file, quiet);
    for (const char* key : {"SessionsCount", kRank, kCash}) store->SetInt(key, 0);
  }
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> lifetimeMs(5, 120);
  int framesSeen = 0;
  for (int kill = 0; kill < 20; ++kill) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log quiet;
      quiet.SetEcho(false);
      auto store = SqliteSettingsStore::Open(file, quiet);
      for (int frame = store->GetInt("SessionsCount") + 1;; ++frame) {
        store->BeginFrame();
        store->SetInt("SessionsCount", frame);
        store->SetInt(kRank, frame);
        store->SetInt(kCash, frame * 100);
        store->EndFrame();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetimeMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own (status " << status << ")";

    Raw raw(file);
    const int sessions = raw.Int("SessionsCount");
    EXPECT_EQ(raw.progress(), (Progress{sessions * 100, sessions})) << "after kill " << kill;
    framesSeen = std::max(framesSeen, sessions);
  }
  EXPECT_GT(framesSeen, 0) << "no frame was ever committed";
}

// The engine makes each frame one transaction: what behaviours write in different phases of a
// frame reaches the disk together when the frame ends.
class WritesAcrossTheFrame : public platform::Behaviour {
 public:
  Raw* other = nullptr;
  std::vector<Progress> seenOnDiskInLateUpdate;
  void Update() override { platform::Engine::Current()->store().SetInt(kCash, 100 * frame_); }
  void LateUpdate() override {
    auto& store = platform::Engine::Current()->store();
    store.SetInt(kRank, store.GetInt(kCash) / 100);
    seenOnDiskInLateUpdate.push_back(other->progress());
    ++frame_;
  }

 private:
  int frame_ = 1;
};

TEST(StoreFrames, TheEngineCommitsEachFrameAtItsEnd) {
  testing_support::ScratchDir dir{"zumbly-store-progress"};
  const fs::path file = dir / "settings.db";
  Log log;
  log.SetEcho(false);
  std::shared_ptr<SettingsStore> store = SqliteSettingsStore::Open(file, log);
  Raw other(file);
  platform::testing::Harness harness({.store = store});
  WritesAcrossTheFrame* writer = nullptr;
  harness.RegisterScene(0, [&](platform::Engine& engine) {
    writer = &engine.CreateGameObject("writer").AddComponent<WritesAcrossTheFrame>();
    writer->other = &other;
  });
  harness.LoadScene(0);
  harness.Step(3);
  EXPECT_EQ(other.progress(), (Progress{300, 3}));
  ASSERT_EQ(writer->seenOnDiskInLateUpdate.size(), 3u);
  EXPECT_EQ(writer->seenOnDiskInLateUpdate[0], (Progress{-1, -1}));
  EXPECT_EQ(writer->seenOnDiskInLateUpdate[1], (Progress{100, 1}));
  EXPECT_EQ(writer->seenOnDiskInLateUpdate[2], (Progress{200, 2}));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
