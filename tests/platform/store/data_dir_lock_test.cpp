// The data directory lock, held against other processes and other openings in this one.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "platform/store/data_dir_lock.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using platform::DataDirLock;

// Each test's folder is named after this suite.
class ScratchDir : public testing_support::ScratchDir {
 public:
  ScratchDir() : testing_support::ScratchDir("zumbly-lock") {}
};

// The child reports through its exit status: 0 for a lock gained, 1 for an error saying "already
// using", 2 for a failure with some other text. Keeping Other apart stops an unrelated failure,
// such as a directory that cannot be made, from passing as a refusal.
enum class ChildResult { Acquired, Refused, Other };

// Another process trying the lock, as a second game instance would.
ChildResult ChildTries(const fs::path& dir) {
  const pid_t pid = ::fork();
  // The child leaves through _exit, so it neither unwinds into its copy of the test runner nor
  // runs destructors of objects copied from the parent.
  if (pid == 0) {
    std::string error;
    const auto lock = DataDirLock::Acquire(dir, &error);
    ::_exit(lock ? 0 : error.find("already using") != std::string::npos ? 1 : 2);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return ChildResult::Other;
  switch (WEXITSTATUS(status)) {
    case 0:
      return ChildResult::Acquired;
    case 1:
      return ChildResult::Refused;
    default:
      return ChildResult::Other;
  }
}

TEST(DataDirLockTest, OneHolderAtATime) {
  ScratchDir scratch;
  // Neither level exists yet, so Acquire has to make both before it can place the lock file.
  const fs::path data = scratch / "nested" / "zumbly";
  auto lock = DataDirLock::Acquire(data);
  ASSERT_TRUE(lock.has_value());
  EXPECT_TRUE(fs::exists(data / "zumbly.lock"));

  EXPECT_EQ(ChildTries(data), ChildResult::Refused);
  std::string error;
  // A lock owned by the process as a whole, as POSIX record locks are, would let this second
  // opening through.
  EXPECT_FALSE(DataDirLock::Acquire(data, &error).has_value()) << "a second opening in the same process";
  EXPECT_NE(error.find(std::to_string(::getpid())), std::string::npos) << "should name the holder: " << error;

  // Moving hands the lock over without letting go of it.
  std::optional<DataDirLock> moved(std::move(*lock));
  // This destroys the moved-from object. If its destructor still released the lock, the child
  // below would acquire it.
  lock.reset();
  EXPECT_EQ(ChildTries(data), ChildResult::Refused);

  // Now the real holder goes, and the child gets the lock. The child's own hold ends with its
  // process, so the parent can acquire again on the next line.
  moved.reset();
  EXPECT_EQ(ChildTries(data), ChildResult::Acquired);
  EXPECT_TRUE(DataDirLock::Acquire(data).has_value());
}

TEST(DataDirLockTest, LockEndsWithAKilledHolder) {
  ScratchDir scratch;
  const fs::path data = scratch / "zumbly";
  // The pipe tells the parent when the child has finished its attempt; without it the parent could
  // try first and take the lock itself.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const auto lock = DataDirLock::Acquire(data);
    const char byte = lock ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = ::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has written its byte; 'y' means it holds the lock and is now paused, so
  // the refusal below is caused by a living holder.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_FALSE(DataDirLock::Acquire(data).has_value());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  // The holder was killed without running a destructor, and waitpid has returned, so the process
  // is gone. A lock file left behind must not count as a held lock.
  EXPECT_TRUE(DataDirLock::Acquire(data).has_value());
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(DataDirLockTest, UnusableDirectoryIsReported) {
  ScratchDir scratch;
  // A regular file used as a parent directory makes creation fail for root too, which a
  // permission-based obstacle would not.
  const fs::path blocker = scratch / "file";
  { std::ofstream(blocker) << "not a directory"; }
  std::string error;
  EXPECT_FALSE(DataDirLock::Acquire(blocker / "zumbly", &error).has_value());
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path.string());
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type, so results
  // compare directly with values such as 0700.
  return info.st_mode & 07777;
}

TEST(DataDirLockTest, APlantedSymlinkIsRefusedAndItsTargetLeftAlone) {
  ScratchDir scratch;
  const fs::path target = scratch / "precious.txt";
  { std::ofstream(target) << "someone else's file\n"; }
  fs::create_directories(scratch / "data");
  fs::create_symlink(target, scratch / "data" / "zumbly.lock");

  std::string error;
  EXPECT_FALSE(DataDirLock::Acquire(scratch / "data", &error).has_value());
  // Opening through the link and truncating or writing would change this text, even if Acquire
  // then reported failure.
  EXPECT_EQ(ReadAll(target), "someone else's file\n");
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(DataDirLockTest, AFreshDataDirectoryAndItsLockAreTheOwnersOnly) {
  ScratchDir scratch;
  // A loose umask, as many desktops have: the modes must not depend on it.
  const mode_t oldMask = ::umask(022);
  const auto lock = DataDirLock::Acquire(scratch / "share" / "zumbly");
  ::umask(oldMask);
  ASSERT_TRUE(lock);
  // Under umask 022 a plain mkdir with 0777 would give 0755, and a file made with 0666 would give
  // 0644. The umask is process-wide, so it was put back before the first assertion that can leave
  // the test.
  EXPECT_EQ(ModeOf(scratch / "share" / "zumbly"), 0700u);
  EXPECT_EQ(ModeOf(scratch / "share"), 0700u) << "a parent made on the way";
  EXPECT_EQ(ModeOf(scratch / "share" / "zumbly" / "zumbly.lock"), 0600u);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copies the old value, because the pointer from getenv may stop being valid once the variable
    // is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    // Null unsets the variable while "" sets it to an empty value; the cases below need both
    // states.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Held as a bare pointer, so the name must outlive this object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirLockTest, DefaultDataDirFollowsXdg) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  // Just an absolute XDG_DATA_HOME is followed. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const std::vector<Case> cases = {
      {"/xdg/data", "/home/ann", "/xdg/data/zumbly"},
      {nullptr, "/home/ann", "/home/ann/.local/share/zumbly"},
      {"", "/home/ann", "/home/ann/.local/share/zumbly"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/zumbly"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataDirLock::DefaultDataDir(), fs::path(c.expected));
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
