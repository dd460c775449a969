#pragma once
// NameTable: gives each name a small whole number once, so that code run every frame or every draw
// compares numbers instead of strings. A name keeps its id for the life of the process; ids count up
// from 0 in the order the names were first added, and no id is ever reused.

#include <deque>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class NameTable {
 public:
  // `first` get the ids 0, 1, ... in order, so that a user can name them as constants.
  explicit NameTable(std::initializer_list<std::string_view> first = {}) {
    for (std::string_view name : first) Add(name);
  }

  // The id of name, added when new.
  int Add(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (auto at = ids_.find(name); at != ids_.end()) return at->second;
    const int id = static_cast<int>(names_.size());
    // A deque never moves its elements, so the key views stay valid.
    const std::string& stored = names_.emplace_back(name);
    ids_.emplace(std::string_view(stored), id);
    return id;
  }

  // The id of name, or -1 when it was never added.
  int Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto at = ids_.find(name);
    return at != ids_.end() ? at->second : -1;
  }

  // The name with that id; null for an id never given out. It stays valid for good.
  const std::string* Name(int id) const {
    std::lock_guard lock(mutex_);
    if (id < 0 || static_cast<std::size_t>(id) >= names_.size()) return nullptr;
    return &names_[static_cast<std::size_t>(id)];
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::string> names_;
  std::unordered_map<std::string_view, int> ids_;
};

}  // namespace platform
