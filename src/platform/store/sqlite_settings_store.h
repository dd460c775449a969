#pragma once
// The desktop settings store: an in-memory copy of every value, written through to one SQLite file
// so that each acknowledged write survives a crash or a power loss.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

namespace platform {

struct SqliteStoreOptions {
  // How long a file that holds something but cannot be read is tried again at open before the run
  // goes on in memory without ever writing to it.
  double readRetrySeconds = 5;
  // How long one attempt waits for another connection's lock: long enough to ride out another
  // connection's checkpoint, short enough not to freeze a frame for long if something unexpected
  // holds the file.
  int busyTimeoutMs = 2000;
};

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Marks the file as ours ("ZUMB"), so that another program's database is never taken for ours.
  static constexpr std::int32_t kApplicationId = 0x5A554D42;

  // Never fails: an unsound file is moved aside and replaced, and a medium that cannot be written
  // leaves a store that keeps values in memory until it can. A stored value is only ever written
  // over once it has been read: a file that holds something and still cannot be read when the
  // retries run out is left alone for the whole run. `log` must outlive the store.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file, Log& log,
                                                   const SqliteStoreOptions& options = {});
  ~SqliteSettingsStore() override;

  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  std::vector<StoredEntry> Entries() override;
  // Between these, writes reach the cache at once and the disk as one transaction at EndFrame.
  void BeginFrame() override;
  void EndFrame() override;

  // Whether the last commit (and everything before it) reached the disk.
  bool persisting() const { return persisting_; }
  // True once the run has given up on the file for good, so that it is never written this run.
  bool leftAlone() const { return leftAlone_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Connection;
  struct Attempt;

  SqliteSettingsStore(std::filesystem::path file, Log& log, const SqliteStoreOptions& options);

  Attempt Connect(const std::filesystem::path& file) const;
  // Connects; an unsound file is moved aside for a fresh one. Shared by Open and by reconnects.
  Attempt ConnectOrReplace();
  // Connects at open, trying again for a while when the file holds something it cannot read.
  Attempt ConnectAtOpen();
  void Adopt(Attempt attempt, bool atOpen);
  void LeaveAlone(std::string_view why);
  void Write(std::string_view key, std::optional<StoredValue> value);
  bool Flush();
  void NoteNotSaving(std::string_view reason);

  std::filesystem::path file_;
  Log& log_;
  SqliteStoreOptions options_;
  std::unique_ptr<Connection> connection_;
  std::map<std::string, StoredValue, std::less<>> cache_;
  // What the file held when last read or written by this store: a reconnect that finds anything
  // else has found values this run never read.
  std::map<std::string, StoredValue, std::less<>> onDisk_;
  // Writes the disk has not taken yet, in key order; an empty optional is a deletion.
  std::map<std::string, std::optional<StoredValue>, std::less<>> pending_;
  bool persisting_ = true;
  bool warnedNotSaving_ = false;
  bool leftAlone_ = false;
  bool inFrame_ = false;
  bool wroteInFrame_ = false;
  // Keys whose text was read where a number was asked for, each said once.
  std::set<std::string, std::less<>> textReadAsNumber_;
};

}  // namespace platform
