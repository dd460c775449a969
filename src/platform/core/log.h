#pragma once
// The engine log: every line goes to a ring of recent lines that the test harness and the debug
// overlay read, and to the log file when one is set; lines at or above the echo level (all of them
// unless set otherwise) also go to standard error, unless echo is off.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  explicit Log(std::size_t capacity = 4096) : capacity_(capacity) {}

  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Lines as written (without the level prefix), oldest first; at most `capacity` of them.
  std::vector<std::string> Lines() const { return {lines_.begin(), lines_.end()}; }
  // True when some kept line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

  void SetEcho(bool echo) { echo_ = echo; }
  // The least level echoed to standard error; quieter lines still reach the ring and the file.
  void SetEchoLevel(LogLevel level) { echoLevel_ = level; }
  LogLevel echoLevel() const { return echoLevel_; }
  // Also writes every line to this file (the game's log in its data directory), emptied first and
  // made readable by its owner only; empty stops it. A symbolic link there is refused. On failure
  // answers false and, when `error` is given, says why.
  bool SetFile(const std::string& path, std::string* error = nullptr);
  bool echo() const { return echo_; }

 private:
  std::size_t capacity_;
  std::deque<std::string> lines_;
  bool echo_ = true;
  LogLevel echoLevel_ = LogLevel::Info;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
};

}  // namespace platform
