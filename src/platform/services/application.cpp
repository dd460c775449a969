#include "platform/services/application.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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

}  // namespace

bool DesktopApplication::OpenURL(std::string_view url) {
  // The URL travels as one argument, so a leading '-' would read as an option of xdg-open and a
  // NUL would cut it short.
  if (url.empty() || url.front() == '-' || url.find('\0') != std::string_view::npos) {
    log_.Warning(fmt::format("not opening \"{}\": not a URL", url));
    return false;
  }
  std::string argument(url);
  char program[] = "xdg-open";
  char* argv[] = {program, argument.data(), nullptr};

  // The child gets default signal handling and its own process group: the game's blocked or
  // ignored signals would otherwise pass on to the browser, and a Ctrl-C meant for the game would
  // close it too.
  posix_spawnattr_t attributes;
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
  pid_t child = 0;
  const int rc = posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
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
