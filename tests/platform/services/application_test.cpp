// The application services: the test double, URL opening through xdg-open, and reachability.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/scratch_dir.h"
#include "platform/core/log.h"
#include "platform/services/application.h"

extern char** environ;

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::DesktopApplication;
using platform::FakeApplication;
using platform::Log;

// Each test's folder is named after this suite.
class ScratchDir : public testing_support::ScratchDir {
 public:
  ScratchDir() : testing_support::ScratchDir("zumbly-app") {}
};

class ScopedPath {
 public:
  explicit ScopedPath(const fs::path& only) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", only.c_str(), 1);
  }
  ~ScopedPath() { ::setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Polls until `done` holds; the limit only keeps a broken build from hanging the suite.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Child processes of this process, zombies included, found through their parent ids in /proc.
int ChildCount() {
  int count = 0;
  const std::string self = std::to_string(::getpid());
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so read after the last ')'.
    std::istringstream rest(stat.substr(stat.rfind(')') + 1));
    std::string state;
    std::string parent;
    rest >> state >> parent;
    if (parent == self) ++count;
  }
  return count;
}

TEST(ApplicationTest, FakeRecordsRequestsAndAnswersAsTold) {
  FakeApplication app;
  EXPECT_EQ(app.identifier(), "com.zumbly.game");
  EXPECT_TRUE(app.OpenURL("https://example.com/a"));
  app.SetOpenSucceeds(false);
  EXPECT_FALSE(app.OpenURL("https://example.com/b"));
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.com/a", "https://example.com/b"}));
  EXPECT_TRUE(app.IsInternetReachable());
  app.SetInternetReachable(false);
  EXPECT_FALSE(app.IsInternetReachable());
}

TEST(ApplicationTest, DesktopOpensUrlsAsOneArgumentWithoutAShell) {
  ScratchDir scratch;
  const fs::path argvFile = scratch / "argv";
  const fs::path pwned = scratch / "pwned";
  {
    std::ofstream script(scratch / "xdg-open");
    // Written to a side file and renamed, so the test never reads a half-written list.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << argvFile.string() << ".tmp'\n/bin/mv '"
           << argvFile.string() << ".tmp' '" << argvFile.string() << "'\n";
  }
  fs::permissions(scratch / "xdg-open", fs::perms::owner_all);
  ScopedPath path(scratch.path());
  Log log;
  log.SetEcho(false);
  DesktopApplication app(log);
  EXPECT_EQ(app.identifier(), "com.zumbly.game");

  const std::string target = pwned.string();
  for (const std::string& url :
       {"http://x/;touch " + target, "http://x/$(touch " + target + ")", "http://x/`touch " + target + "`",
        "http://x/a b&&touch " + target + "|cat", "http://x/'quoted' \"double\" > " + target}) {
    SCOPED_TRACE(url);
    ASSERT_TRUE(app.OpenURL(url));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(argvFile); })) << "the fake xdg-open never ran";
    EXPECT_EQ(ReadText(argvFile), "1\n" + url + "\n");
    fs::remove(argvFile);
    EXPECT_FALSE(fs::exists(pwned)) << "a shell interpreted the URL";
  }
  EXPECT_TRUE(WaitFor([] { return ChildCount() == 0; })) << "finished xdg-open processes are left as zombies";
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ApplicationTest, DesktopReportsWhatItCannotOpen) {
  ScratchDir scratch;
  ScopedPath path(scratch.path());  // no xdg-open anywhere on it
  Log log;
  log.SetEcho(false);
  DesktopApplication app(log);
  struct Case {
    std::string url;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"https://example.com", "xdg-open could not be started"},
      {"", "not a URL"},
      {"--help", "not a URL"},
      {std::string("http://x/\0y", 11), "not a URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    log.Clear();
    EXPECT_FALSE(app.OpenURL(c.url));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
  }
}

// Links that are not web pages open only where the desktop has an application for their scheme
// (xdg-mime's default for x-scheme-handler/...); without one the game logs one line, starts
// nothing, and nothing of xdg-open's reaches the game's own output.
TEST(ApplicationTest, DesktopOpensOtherSchemesOnlyWithAHandler) {
  struct Case {
    const char* name;
    const char* xdgMime;  // the fake's script body; nullptr: no xdg-mime
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"no handler", "echo", "market://details?id=com.zumbly.game", false},
      {"a handler", "echo store.desktop", "market://details?id=com.zumbly.game", true},
      {"xdg-mime fails", "exit 3", "market://details?id=com.zumbly.game", true},
      {"no xdg-mime", nullptr, "market://details?id=com.zumbly.game", true},
      {"a web page without handlers", "echo", "https://example.com/", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const fs::path argvFile = scratch / "argv";
    {
      std::ofstream script(scratch / "xdg-open");
      script << "#!/bin/sh\necho 'xdg-open: no method available' >&2\necho chatter\nprintf '%s\\n' \"$@\" > '"
             << argvFile.string() << ".tmp'\n/bin/mv '" << argvFile.string() << ".tmp' '" << argvFile.string()
             << "'\n";
    }
    fs::permissions(scratch / "xdg-open", fs::perms::owner_all);
    if (c.xdgMime) {
      std::ofstream script(scratch / "xdg-mime");
      script << "#!/bin/sh\necho 'xdg-mime: noise' >&2\n" << c.xdgMime << "\n";
    }
    if (c.xdgMime) fs::permissions(scratch / "xdg-mime", fs::perms::owner_all);
    ScopedPath path(scratch.path());
    Log log;
    log.SetEcho(false);
    DesktopApplication app(log);

    // The game's stdout and stderr, caught in a file while the request and its children run.
    const fs::path caught = scratch / "output";
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(STDOUT_FILENO);
    const int savedErr = ::dup(STDERR_FILENO);
    const int sink = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(sink, 0);
    ::dup2(sink, STDOUT_FILENO);
    ::dup2(sink, STDERR_FILENO);
    const bool opened = app.OpenURL(c.url);
    const bool ran = WaitFor([&] { return fs::exists(argvFile); }, c.opens ? 10s : 1s);
    const bool reaped = WaitFor([] { return ChildCount() == 0; });
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, STDOUT_FILENO);
    ::dup2(savedErr, STDERR_FILENO);
    ::close(savedOut);
    ::close(savedErr);
    ::close(sink);

    EXPECT_EQ(opened, c.opens);
    EXPECT_EQ(ran, c.opens) << "whether xdg-open ran";
    if (ran) {
      EXPECT_EQ(ReadText(argvFile), std::string(c.url) + "\n");
    }
    EXPECT_TRUE(reaped);
    EXPECT_EQ(ReadText(caught), "") << "xdg-open's or xdg-mime's output reached the game's";
    if (c.opens) {
      EXPECT_TRUE(log.Lines().empty());
    } else {
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find("no application on this desktop opens market: links"), std::string::npos)
          << log.Lines()[0];
    }
  }
}

// Runs a command with its arguments, without a shell; true when it succeeded.
bool RunCommand(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the kernel reports a carrier on `device`; /sys would show the namespace that mounted it,
// so this asks through a socket of our own namespace.
bool HasCarrier(const char* device) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, device, IFNAMSIZ - 1);
  const bool running = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING);
  ::close(fd);
  return running;
}

TEST(ApplicationTest, ReachabilityNeedsARoutableAddressOnALiveInterface) {
  constexpr int kCannotIsolate = 77;
  int channel[2];
  ASSERT_EQ(::pipe(channel), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(channel[0]);
    // A network namespace of our own starts with nothing but a loopback that is down.
    if (::unshare(CLONE_NEWNET) != 0 ||
        !RunCommand({"ip", "link", "add", "v0", "type", "veth", "peer", "name", "v1"})) {
      ::_exit(kCannotIsolate);
    }
    Log log;
    log.SetEcho(false);
    DesktopApplication app(log);
    struct Step {
      const char* what;
      std::vector<std::vector<std::string>> commands;
      std::optional<bool> carrierOnV0;
      bool reachable;
    };
    const std::vector<Step> steps = {
        {"only interfaces that are down", {}, std::nullopt, false},
        {"loopback up", {{"ip", "link", "set", "lo", "up"}}, std::nullopt, false},
        {"a live link with only link-local addresses",
         {{"ip", "link", "set", "v0", "up"}, {"ip", "link", "set", "v1", "up"}},
         true,
         false},
        {"an IPv4 address on it", {{"ip", "addr", "add", "10.9.8.7/24", "dev", "v0"}}, true, true},
        {"its peer gone down, so no carrier", {{"ip", "link", "set", "v1", "down"}}, false, false},
        {"an IPv6 address on a live link instead",
         {{"ip", "link", "set", "v1", "up"},
          {"ip", "addr", "flush", "dev", "v0"},
          {"ip", "-6", "addr", "add", "2001:db8::7/64", "dev", "v0", "nodad"}},
         true,
         true},
    };
    std::string report;
    for (const auto& step : steps) {
      for (const auto& command : step.commands) {
        if (!RunCommand(command))
          report += fmt::format("{}: '{}' failed; ", step.what, fmt::join(command, " "));
      }
      if (step.carrierOnV0 && !WaitFor([&] { return HasCarrier("v0") == *step.carrierOnV0; })) {
        report += fmt::format("{}: the carrier on v0 never became {}; ", step.what, *step.carrierOnV0);
      }
      if (app.IsInternetReachable() != step.reachable) {
        report += fmt::format("{}: expected {}; ", step.what, step.reachable ? "reachable" : "unreachable");
      }
    }
    [[maybe_unused]] const ssize_t written = ::write(channel[1], report.data(), report.size());
    ::_exit(report.empty() ? 0 : 1);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the probe crashed";
  if (WEXITSTATUS(status) == kCannotIsolate) {
    GTEST_SKIP() << "cannot make a private network namespace with a veth pair (needs root and the ip tool)";
  }
  EXPECT_EQ(report, "");
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
