#pragma once
// Holds the data directory for one running game: two instances writing one settings database and
// one analytics log would interleave their progress. The lock goes when the holder ends or dies.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class DataDirLock {
 public:
  // Takes `<dir>/zumbly.lock` without waiting, creating `dir` when missing. On failure returns
  // nothing and, when `error` is given, says why (another instance, or the directory itself).
  static std::optional<DataDirLock> Acquire(const std::filesystem::path& dir, std::string* error = nullptr);
  // `$XDG_DATA_HOME/zumbly`, else `$HOME/.local/share/zumbly`.
  static std::filesystem::path DefaultDataDir();

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  const std::filesystem::path& directory() const { return directory_; }

 private:
  DataDirLock(int fd, std::filesystem::path directory) : fd_(fd), directory_(std::move(directory)) {}
  void Release();

  int fd_ = -1;
  std::filesystem::path directory_;
};

}  // namespace platform
