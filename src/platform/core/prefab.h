#pragma once
// A template: a named builder that makes a fresh object tree with every scene-set field filled in.
// Instantiate builds it, places it and then wakes it.

#include <functional>
#include <string>

namespace platform {

class Engine;
class GameObject;

struct Prefab {
  std::string name;
  std::function<GameObject&(Engine&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace platform
