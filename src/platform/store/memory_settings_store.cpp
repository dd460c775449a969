/*
 * Keeps settings in an ordered map that lives and dies with the object. Reads by key go through
 * Find, and the inherited IntOr and StringOr turn a missing key or a value of the other kind into
 * the default.
 */
#include "platform/store/memory_settings_store.h"

namespace platform {

const StoredValue* MemorySettingsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int MemorySettingsStore::GetInt(std::string_view key, int defaultValue) {
  return IntOr(Find(key), defaultValue);
}

void MemorySettingsStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), StoredValue(std::int64_t{value}));
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
  return StringOr(Find(key), defaultValue);
}

void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), StoredValue(std::string(value)));
}

bool MemorySettingsStore::HasKey(std::string_view key) {
  return Find(key) != nullptr;
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  // Finding the key first lets the map's transparent comparison take the string_view without
  // building a string; a missing key changes nothing.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

std::vector<StoredEntry> MemorySettingsStore::Entries() {
  std::vector<StoredEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

}  // namespace platform
