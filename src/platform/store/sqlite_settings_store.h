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

class SqliteSettingsStore final : public SettingsStore {
 public:
  // Marks the file as ours ("ZUMB"), so that another program's database is never taken for ours.
  static constexpr std::int32_t kApplicationId = 0x5A554D42;

  // Never fails: an unsound file is moved aside and replaced, and a medium that cannot be written
  // leaves a store that keeps values in memory until it can. `log` must outlive the store.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file, Log& log);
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

  // Whether the last write (and everything before it) reached the disk.
  bool persisting() const { return persisting_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Connection;
  struct Attempt;

  SqliteSettingsStore(std::filesystem::path file, Log& log);

  static Attempt Connect(const std::filesystem::path& file);
  // Connects; an unsound file is moved aside for a fresh one. Shared by Open and by reconnects.
  Attempt ConnectOrReplace();
  void Adopt(Attempt attempt);
  void Write(std::string_view key, std::optional<StoredValue> value);
  bool Flush();
  void NoteNotSaving(std::string_view reason);

  std::filesystem::path file_;
  Log& log_;
  std::unique_ptr<Connection> connection_;
  std::map<std::string, StoredValue, std::less<>> cache_;
  // Writes the disk has not taken yet, in key order; an empty optional is a deletion.
  std::map<std::string, std::optional<StoredValue>, std::less<>> pending_;
  bool persisting_ = true;
  bool warnedNotSaving_ = false;
  // Keys whose text was read where a number was asked for, each said once.
  std::set<std::string, std::less<>> textReadAsNumber_;
};

}  // namespace platform
