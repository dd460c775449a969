#pragma once
// The in-memory settings store: what the headless harness and tests use, so that no run depends on
// or leaves behind a file.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/settings_store.h"

namespace platform {

class MemorySettingsStore final : public SettingsStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  std::vector<StoredEntry> Entries() override;

 private:
  const StoredValue* Find(std::string_view key) const;

  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace platform
