#include "platform/store/data_dir_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLockName = "zumbly.lock";

// The holder writes its process id into the file so a refused second instance can name it.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  std::string_view text(buffer, static_cast<std::size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::optional<DataDirLock> DataDirLock::Acquire(const fs::path& dir, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<DataDirLock> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  std::error_code ec;
  // The directory holds the player's name and progress: only its owner may look inside. Parents
  // made on the way get the same mode; an existing directory keeps the one it has.
  const mode_t oldMask = ::umask(077);
  fs::create_directories(dir, ec);
  ::umask(oldMask);
  if (ec) return fail(fmt::format("cannot create data directory {}: {}", dir.string(), ec.message()));

  const fs::path file = dir / kLockName;
  // Close-on-exec: a browser started through xdg-open must not inherit the lock and keep holding
  // it after the game has quit. No following a symlink: the holder truncates the file, and a link
  // planted in its place would have it truncate whatever the link points at.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int reason = errno;
    if (reason == ELOOP) return fail(fmt::format("{} is a symbolic link; refusing to use it", file.string()));
    return fail(fmt::format("cannot open {}: {}", file.string(), std::strerror(reason)));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    std::string message;
    if (reason == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      message = holder.empty()
                    ? fmt::format("another Zumbly is already using {}", dir.string())
                    : fmt::format("another Zumbly (process {}) is already using {}", holder, dir.string());
    } else {
      message = fmt::format("cannot lock {}: {}", file.string(), std::strerror(reason));
    }
    ::close(fd);
    return fail(std::move(message));
  }
  // The process id is only a hint for the message above, so failing to write it is not an error.
  const std::string pid = fmt::format("{}\n", ::getpid());
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return DataDirLock(fd, dir);
}

fs::path DataDirLock::DefaultDataDir() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / "zumbly";
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') {
    if (const passwd* entry = ::getpwuid(::getuid())) home = entry->pw_dir;
  }
  // With no home at all, the same layout relative to where the game was started.
  const fs::path base = home && home[0] != '\0' ? fs::path(home) : fs::path();
  return base / ".local" / "share" / "zumbly";
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), directory_(std::move(other.directory_)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    directory_ = std::move(other.directory_);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  Release();
}

// The file stays: removing it would let a newcomer lock a fresh file while a late starter still
// holds the old, unlinked one, and both would believe they own the directory.
void DataDirLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
