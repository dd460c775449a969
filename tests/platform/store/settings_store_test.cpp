// The behaviour every settings back end shares, run against each of them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/scratch_dir.h"
#include "platform/core/log.h"
#include "platform/store/memory_settings_store.h"
#include "platform/store/sqlite_settings_store.h"

namespace platform {

// GoogleTest finds this by argument-dependent lookup, which is why it sits in the namespace of
// StoredEntry and not with the tests. It makes a failed comparison of entries readable.
void PrintTo(const StoredEntry& entry, std::ostream* out) {
  *out << '"' << entry.key << "\" = ";
  // Numbers print bare and texts in quotes, so the number 5 and the text "5" look different in a
  // failure message.
  if (const auto* number = std::get_if<std::int64_t>(&entry.value)) {
    *out << *number;
  } else {
    *out << '"' << std::get<std::string>(entry.value) << '"';
  }
}

}  // namespace platform

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

namespace {

namespace fs = std::filesystem;
using platform::SettingsStore;
using platform::StoredEntry;

// Each test's folder is named after this suite.
class ScratchDir : public testing_support::ScratchDir {
 public:
  ScratchDir() : testing_support::ScratchDir("zumbly-store") {}
};

// The typed test calls Make, Reopen and Quiet on whichever back end it is given, so a new back end
// needs these three with matching signatures.
struct MemoryBackEnd {
  std::unique_ptr<SettingsStore> Make() { return std::make_unique<platform::MemorySettingsStore>(); }
  // Nothing outlives a memory store, so reopening keeps the one there is.
  std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore> store) { return store; }
  bool Quiet() const { return true; }
};

struct SqliteBackEnd {
  ScratchDir dir;
  platform::Log log;
  int files = 0;
  // Path of the latest Make; Reopen goes back to this one, so it must follow the Make whose store
  // it is handed.
  fs::path file;

  SqliteBackEnd() { log.SetEcho(false); }
  std::unique_ptr<SettingsStore> Make() {
    // A new number for each store, settings-1.db, then settings-2.db, keeps one case's entries out
    // of the next although they share a folder.
    file = dir / fmt::format("settings-{}.db", ++files);
    return platform::SqliteSettingsStore::Open(file, log);
  }
  std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore> store) {
    // The old store must be closed before the file is opened again, so that what the new one
    // returns has come through the file.
    store.reset();
    return platform::SqliteSettingsStore::Open(file, log);
  }
  // Asking for a text as a number is said once per key (the contract does it on purpose); nothing
  // else may be logged.
  bool Quiet() const { return log.Lines().size() == log.Count("holds text where a number belongs"); }
};

StoredEntry Int(std::string key, std::int64_t value) {
  return {std::move(key), value};
}
StoredEntry Text(std::string key, std::string value) {
  return {std::move(key), std::move(value)};
}

struct ContractCase {
  const char* name;
  std::function<void(SettingsStore&)> act;
  // Compared as a whole with Entries(), so it must list the entries in key order, not in the order
  // they were written.
  std::vector<StoredEntry> expected;
  std::vector<std::string> absent;
};

const std::vector<ContractCase>& ContractCases() {
  // Built once and shared by both back ends. The actions capture nothing and work on the store
  // passed in, so cases can run repeatedly.
  static const std::vector<ContractCase> cases = {
      {"a new store is empty", [](SettingsStore&) {}, {}, {"Rank", ""}},
      {"ints keep their extremes",
       [](SettingsStore& s) {
         s.SetInt("min", INT_MIN);
         s.SetInt("max", INT_MAX);
         s.SetInt("zero", 0);
       },
       {Int("max", INT_MAX), Int("min", INT_MIN), Int("zero", 0)},
       {}},
      {"texts keep empty, non-ASCII and NUL bytes",
       [](SettingsStore& s) {
         s.SetString("empty", "");
         s.SetString("name", "Zümbly 🎉");
         // The explicit length of 3 carries the NUL along; a plain literal would be cut to "a".
         s.SetString("nul", std::string_view("a\0b", 3));
       },
       {Text("empty", ""), Text("name", "Zümbly 🎉"), Text("nul", std::string("a\0b", 3))},
       {}},
      {"a later value replaces an earlier one",
       [](SettingsStore& s) {
         s.SetInt("PLAYER_CASH", 5);
         s.SetInt("PLAYER_CASH", 150);
         s.SetString("name", "Bob");
         s.SetString("name", "Ann");
       },
       {Int("PLAYER_CASH", 150), Text("name", "Ann")},
       {}},
      {"a text replaces a number and a number a text",
       [](SettingsStore& s) {
         // Both directions are tried: "a" goes from number to text and "b" from text to number,
         // and neither may leave an entry of the old type behind.
         s.SetInt("a", 1);
         s.SetString("a", "one");
         s.SetString("b", "two");
         s.SetInt("b", 2);
       },
       {Text("a", "one"), Int("b", 2)},
       {}},
      {"deleting removes only that key, and a missing key is no error",
       [](SettingsStore& s) {
         s.SetInt("a", 1);
         s.SetString("b", "x");
         s.DeleteKey("a");
         s.DeleteKey("never");
       },
       {Text("b", "x")},
       {"a", "never"}},
      {"a deleted key can be set again",
       [](SettingsStore& s) {
         s.SetInt("a", 1);
         s.DeleteKey("a");
         s.SetString("a", "back");
       },
       {Text("a", "back")},
       {}},
      {"entries come sorted by key bytes",
       [](SettingsStore& s) {
         // Upper-case letters have smaller byte values than lower-case ones, so "PLAYER_CASH" and
         // "Rank" precede "a". The empty key comes first, and "a" precedes "a.b" as its prefix.
         s.SetInt("b", 2);
         s.SetInt("Rank", 1);
         s.SetInt("a.b", 4);
         s.SetInt("a", 3);
         s.SetInt("PLAYER_CASH", 150);
         s.SetString("", "empty key");
       },
       {Text("", "empty key"), Int("PLAYER_CASH", 150), Int("Rank", 1), Int("a", 3), Int("a.b", 4),
        Int("b", 2)},
       {}},
  };
  return cases;
}

void ExpectHolds(SettingsStore& store, const ContractCase& c) {
  EXPECT_EQ(store.Entries(), c.expected);
  for (const auto& entry : c.expected) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.HasKey(entry.key));
    if (const auto* number = std::get_if<std::int64_t>(&entry.value)) {
      // No case stores -7 or "fallback", so getting one of them back proves that the default was
      // used.
      EXPECT_EQ(store.GetInt(entry.key, -7), *number);
      EXPECT_EQ(store.GetString(entry.key, "fallback"), "fallback") << "a number is not a text";
    } else {
      EXPECT_EQ(store.GetString(entry.key, "fallback"), std::get<std::string>(entry.value));
      EXPECT_EQ(store.GetInt(entry.key, -7), -7) << "a text is not a number";
    }
  }
  for (const auto& key : c.absent) {
    SCOPED_TRACE("missing key \"" + key + "\"");
    EXPECT_FALSE(store.HasKey(key));
    EXPECT_EQ(store.GetInt(key, -7), -7);
    // Without a default argument, a missing key reads as 0 or as an empty text.
    EXPECT_EQ(store.GetInt(key), 0);
    EXPECT_EQ(store.GetString(key, "fallback"), "fallback");
    EXPECT_EQ(store.GetString(key), "");
  }
}

template <typename BackEnd>
class SettingsStoreContract : public ::testing::Test {
 protected:
  // One back end lives through the whole test, so its log gathers the lines of all cases for the
  // check at the end.
  BackEnd backEnd;
};

// No name generator: CTest names typed tests by their type only when gtest numbers them.
using BackEnds = ::testing::Types<MemoryBackEnd, SqliteBackEnd>;
TYPED_TEST_SUITE(SettingsStoreContract, BackEnds);

TYPED_TEST(SettingsStoreContract, KeepsWhatWasWrittenAcrossReopen) {
  for (const auto& c : ContractCases()) {
    SCOPED_TRACE(c.name);
    auto store = this->backEnd.Make();
    c.act(*store);
    ExpectHolds(*store, c);
    // Ownership passes through Reopen: the memory back end hands the same store back, the SQLite
    // one a new store on the same file. The same expectations then run again.
    store = this->backEnd.Reopen(std::move(store));
    SCOPED_TRACE("after reopening");
    ExpectHolds(*store, c);
  }
  // ExpectHolds reads texts as numbers, which the SQLite store logs; Quiet allows for those lines
  // and fails on other ones.
  EXPECT_TRUE(this->backEnd.Quiet()) << "normal use should log nothing";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
