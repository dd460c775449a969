/*
 * Keeps an object's components, layer and active state, telling the engine when a component is
 * attached or the object's effective activity flips, and passes messages to its behaviours.
 */
#include "platform/core/game_object.h"

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name) : Object(std::move(name)), engine_(&engine) {}

GameObject::~GameObject() {
  // Components go in reverse order of attachment, the transform last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    engine_->log().Error(fmt::format("SetLayer: layer {} of \"{}\" is outside 0 to 31; kept {}", layer, name(), layer_));
    return;
  }
  layer_ = layer;
  // Setting the same layer again still counts; a refused layer does not.
  ++layerChanges_;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject().activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyRequested_) return;
  // Sampled on both sides of the write: under an inactive parent both are false, so only the flag
  // changes and the engine hears nothing.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) engine_->OnActiveChanged(*this, nowActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.gameObject_ = this;
  // Stored, with its owner set, before the engine is told, so code run from there can already find
  // it.
  components_.push_back(std::move(component));
  engine_->OnComponentAttached(ref);
}

void GameObject::SendMessage(std::string_view method) {
  if (!activeInHierarchy()) return;
  // Collected first because a handler may add components, which would invalidate a loop over
  // components_.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
  }
  for (const auto& b : receivers) {
    if (b) b->OnMessage(method);
  }
}

}  // namespace platform
