#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

void Log::Write(LogLevel level, std::string_view text) {
  if (echo_ && level >= echoLevel_) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "zumbly: %s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
  if (file_) {
    std::fprintf(file_.get(), "%s%.*s\n", level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "",
                 static_cast<int>(text.size()), text.data());
    std::fflush(file_.get());
  }
  lines_.emplace_back(text);
  while (lines_.size() > capacity_) lines_.pop_front();
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

std::size_t Log::Count(std::string_view fragment) const {
  std::size_t n = 0;
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace platform

namespace platform {

bool Log::SetFile(const std::string& path, std::string* error) {
  file_.reset();
  if (path.empty()) return true;
  // Each run starts the file afresh, so a symlink planted in its place would have the game
  // truncate whatever it points at: it is refused, never followed. Only the player reads the log.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return false;
  }
  file_.reset(::fdopen(fd, "w"));
  if (!file_) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  return true;
}

}  // namespace platform
