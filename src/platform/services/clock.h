#pragma once
// Where the game learns the date and time (daily rewards, reminders): the real UTC clock on the
// desktop, a settable one in tests so that every run sees the same moments.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point UtcNow() = 0;
};

// The operating system's clock.
class SystemClock final : public Clock {
 public:
  std::chrono::system_clock::time_point UtcNow() override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to; starts at 2026-01-01T12:00:00Z.
class ManualClock final : public Clock {
 public:
  static constexpr std::chrono::system_clock::time_point kStart{std::chrono::seconds{1767268800}};

  ManualClock() = default;
  explicit ManualClock(std::chrono::system_clock::time_point start) : now_(start) {}

  std::chrono::system_clock::time_point UtcNow() override { return now_; }
  void Set(std::chrono::system_clock::time_point moment) { now_ = moment; }
  void Advance(std::chrono::system_clock::duration step) { now_ += step; }

 private:
  std::chrono::system_clock::time_point now_ = kStart;
};

// "2026-12-23T01:02:03Z": whole seconds, the fraction dropped (times are stored to the second).
std::string FormatUtc(std::chrono::system_clock::time_point moment);
// Reads what FormatUtc writes; a fraction of a second is accepted too. Anything else, trailing
// text included, gives nothing.
std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text);

}  // namespace platform
