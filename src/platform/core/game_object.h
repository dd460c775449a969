#pragma once
// GameObject: a named thing in a scene with a tag, a layer, an active flag, one Transform and a
// list of components. Objects are made by the engine (scene builders, templates) and owned by it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0 to 31; anything else is refused with a log line.
  void SetLayer(int layer);
  // Rises whenever any object's layer is set, so that a system filing objects by layer (physics)
  // can tell at a glance that none changed.
  static std::uint64_t layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Adds a component. On an object that is already awake and active the component wakes at once
  // (Awake, then OnEnable); while a scene or template is being built it wakes with its object.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
  }
  // Searches this object first, then its children depth first; active objects only unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls OnMessage(method) on every behaviour of this object (an active object only).
  void SendMessage(std::string_view method);

  // True while the scene or template that made it is still being built.
  bool building() const { return building_; }
  bool destroyRequested() const { return destroyRequested_; }
  bool keptAcrossLoads() const { return keptAcrossLoads_; }

 private:
  friend class Engine;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  // Visits matching components depth first; stops when visit returns false. Returns false if stopped.
  template <class T, class Visit>
  static bool WalkDepthFirst(const GameObject& object, bool includeInactive, Visit&& visit);

  Engine* engine_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  static inline std::uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool building_ = false;
  bool destroyRequested_ = false;
  bool keptAcrossLoads_ = false;
};

template <class T, class Visit>
bool GameObject::WalkDepthFirst(const GameObject& object, bool includeInactive, Visit&& visit) {
  if (!includeInactive && !object.activeInHierarchy()) return true;
  for (const auto& c : object.components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      if (!visit(t)) return false;
    }
  }
  for (Transform* child : object.transform_->children()) {
    if (!WalkDepthFirst<T>(child->gameObject(), includeInactive, visit)) return false;
  }
  return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  WalkDepthFirst<T>(*this, includeInactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  WalkDepthFirst<T>(*this, includeInactive, [&](T* t) {
    found.push_back(t);
    return true;
  });
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace platform
