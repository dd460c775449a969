/*
 * Turns moments into UTC text and back, with the date library using one pattern for both
 * directions.
 */
#include "platform/services/clock.h"

#include <sstream>

#include <date/date.h>

namespace platform {

std::string FormatUtc(std::chrono::system_clock::time_point moment) {
  return date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(moment));
}

std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::istringstream in{std::string(text)};
  std::chrono::system_clock::time_point moment;
  in >> date::parse("%FT%TZ", moment);
  // The next character must be the end of input, or "2026-12-23T01:02:03Zx" would pass.
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return moment;
}

}  // namespace platform
