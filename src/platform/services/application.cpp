#include "platform/services/application.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace platform {

namespace {

// Addresses that exist without any network: loopback and link-local ones.
bool IsRoutable(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    const std::uint32_t host = ntohl(v4->sin_addr.s_addr);
    return host != 0 && (host >> 24) != 127 && (host >> 16) != 0xA9FE;
  }
  if (address->sa_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
    return !IN6_IS_ADDR_UNSPECIFIED(&v6) && !IN6_IS_ADDR_LOOPBACK(&v6) && !IN6_IS_ADDR_LINKLOCAL(&v6);
  }
  return false;
}

// The child gets default signal handling and its own process group: the game's blocked or ignored
// signals would otherwise pass on to the browser, and a Ctrl-C meant for the game would close it
// too.
void SetChildAttributes(posix_spawnattr_t& attributes) {
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
}

// The scheme of a URL ("market" of "market://details"), or nothing when it does not start with one.
std::string_view SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  const std::string_view scheme = url.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return {};
  for (const char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return scheme;
}

// Asks xdg-mime which application the desktop opens links of `scheme` with. True or false when it
// answered; nothing when it could not be asked (not installed, failed, or no answer within two
// seconds), in which case xdg-open is left to decide.
std::optional<bool> HasSchemeHandler(std::string_view scheme) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
  std::string query = "x-scheme-handler/" + std::string(scheme);
  char program[] = "xdg-mime";
  char verb[] = "query";
  char what[] = "default";
  char* argv[] = {program, verb, what, query.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  SetChildAttributes(attributes);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, program, &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  ::close(channel[1]);
  if (rc != 0) {
    ::close(channel[0]);
    return std::nullopt;
  }
  std::string answer;
  bool timedOut = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd ready{channel[0], POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      timedOut = polled == 0;
      break;
    }
    char buffer[256];
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  if (timedOut) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer.find_first_not_of(" \t\r\n") != std::string::npos;
}

}  // namespace

bool DesktopApplication::OpenURL(std::string_view url) {
  // The URL travels as one argument, so a leading '-' would read as an option of xdg-open and a
  // NUL would cut it short.
  if (url.empty() || url.front() == '-' || url.find('\0') != std::string_view::npos) {
    log_.Warning(fmt::format("not opening \"{}\": not a URL", url));
    return false;
  }
  // A web page always finds a browser; a link of another kind (an app store's market://) opens
  // only when the desktop has an application for it. Without one, xdg-open would hand it to a
  // browser that cannot show it, or print its own complaints: one line here says it instead.
  const std::string_view scheme = SchemeOf(url);
  if (!scheme.empty() && scheme != "http" && scheme != "https" && HasSchemeHandler(scheme) == false) {
    log_.Warning(fmt::format("cannot open {}: no application on this desktop opens {}: links", url, scheme));
    return false;
  }
  std::string argument(url);
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};

  // What xdg-open and the handler print is theirs, not the game's: it goes nowhere.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  SetChildAttributes(attributes);
  pid_t child = 0;
  const int rc = posix_spawnp(&child, program, &files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    log_.Warning(fmt::format("cannot open {}: xdg-open could not be started ({})", url, std::strerror(rc)));
    return false;
  }
  // xdg-open may run as long as the browser it starts, so the game does not wait for it; a small
  // thread does, and reaps it the moment it ends. Waiting for that one pid leaves other children
  // alone, and unlike a second fork it is safe in a process that already runs threads.
  try {
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error& error) {
    log_.Warning(fmt::format("xdg-open for {} will not be reaped before exit ({})", url, error.what()));
  }
  return true;
}

bool DesktopApplication::IsInternetReachable() {
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) != 0) {
    if (!interfaceErrorLogged_) {
      interfaceErrorLogged_ = true;
      log_.Warning(
          fmt::format("cannot list network interfaces ({}); assuming no internet", std::strerror(errno)));
    }
    return false;
  }
  bool reachable = false;
  for (const ifaddrs* it = interfaces; it && !reachable; it = it->ifa_next) {
    const unsigned flags = it->ifa_flags;
    // RUNNING means a carrier: a configured interface without a cable still has its address.
    if (!it->ifa_addr || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    reachable = IsRoutable(it->ifa_addr);
  }
  ::freeifaddrs(interfaces);
  return reachable;
}

}  // namespace platform
