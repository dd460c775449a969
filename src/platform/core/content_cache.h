#pragma once
// ContentCache: the engine's store of generated content (meshes, materials, textures, sprites,
// rigs, sets of sound clips), each made on first request under its type and name and shared from
// then on, so that start-up builds each picture, shape and sound once however many objects use it.
// One cache per engine: two engines in one process (tests, benchmarks) share no objects. A maker
// may still keep what it computed (pixels, samples) for the process and give each engine its own
// object made from it, so that a second engine's first request costs a copy, not the making.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/engine_system.h"

namespace platform {

class Engine;

class ContentCache final : public EngineSystem {
 public:
  explicit ContentCache(Engine& engine);
  // The engine's cache, made on first use.
  static ContentCache& Of(Engine& engine);

  // The T stored under `name`, made by `make()` (which returns std::shared_ptr<T>) the first time.
  template <class T, class Make>
  std::shared_ptr<T> Get(std::string_view name, const Make& make) {
    Shelf& shelf = shelves_[std::type_index(typeid(T))];
    if (auto at = shelf.find(name); at != shelf.end()) {
      return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(at->second));
    }
    std::shared_ptr<T> made = make();
    shelf.emplace(std::string(name), made);
    return made;
  }

  std::size_t size() const {
    std::size_t count = 0;
    for (const auto& [type, shelf] : shelves_) count += shelf.size();
    return count;
  }

 private:
  // One shelf per type, looked up by name without making a string.
  using Shelf = std::map<std::string, std::shared_ptr<const void>, std::less<>>;
  std::map<std::type_index, Shelf> shelves_;
};

}  // namespace platform
