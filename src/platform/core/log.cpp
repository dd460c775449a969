#include "platform/core/log.h"

#include <cstdio>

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

bool Log::SetFile(const std::string& path) {
  file_.reset(path.empty() ? nullptr : std::fopen(path.c_str(), "w"));
  return path.empty() || file_ != nullptr;
}

}  // namespace platform
