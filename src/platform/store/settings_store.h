#pragma once
// The settings store: the small key/value memory of the game (coins, rank, options) that outlives a
// session. Each key holds either a whole number or a text; the back ends differ only in durability.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A stored value keeps the 64-bit width the database can hold; GetInt narrows it on the way out.
using StoredValue = std::variant<std::int64_t, std::string>;

struct StoredEntry {
  std::string key;
  StoredValue value;

  friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// The interface the game talks to. Nothing here fails: a back end that cannot reach its medium
// keeps serving what it has and says so in the log.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // A missing key or a text value gives `defaultValue`; numbers beyond int clamp to its range.
  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  // A missing key or a number value gives `defaultValue`.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every entry, sorted by key (byte order), for reports and state hashes.
  virtual std::vector<StoredEntry> Entries() = 0;

  // The engine brackets each frame with these, so that a durable back end can make every change of
  // one frame a single transaction: a crash then loses the frame whole or keeps it whole. Reads
  // inside the frame see its writes; writes outside a frame are kept at once.
  virtual void BeginFrame() {}
  virtual void EndFrame() {}

 protected:
  // Shared by the back ends so that both read a value exactly the same way.
  static int IntOr(const StoredValue* value, int defaultValue) {
    const auto* number = value ? std::get_if<std::int64_t>(value) : nullptr;
    if (!number) return defaultValue;
    return static_cast<int>(
        std::clamp<std::int64_t>(*number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  static std::string StringOr(const StoredValue* value, std::string_view defaultValue) {
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
  }
};

}  // namespace platform
