#pragma once
// Registry<T>: the enabled components of one kind in an engine, in the order they were made, kept
// up to date by the components' own OnEnable and OnDisable. Lookups made every frame (the main
// camera, the sun) read it instead of searching the scene.

#include <algorithm>
#include <vector>

#include "platform/core/engine_system.h"

namespace platform {

class Engine;

template <class T>
class Registry final : public EngineSystem {
 public:
  explicit Registry(Engine&) {}

  void Add(T& item) {
    const auto at = std::lower_bound(items_.begin(), items_.end(), &item, [](const T* a, const T* b) {
      return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == items_.end() || *at != &item) items_.insert(at, &item);
  }
  void Remove(const T& item) { std::erase(items_, &item); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace platform
