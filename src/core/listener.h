#pragma once
// Listener: a parameterless callback bound to one object and one of its methods. Two listeners are
// the same listener when both the object and the method are the same, so a handler registered with
// a freshly built listener can be removed with another freshly built one.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/method_key.h"
#include "platform/core/object.h"

class Listener {
 public:
  template <class T>
  static Listener Of(T* object, void (T::*method)()) {
    return Listener(object, object->life(), platform::MethodKey::Of(method), [object, method] { (object->*method)(); });
  }

  // Calls the method; a listener whose object has gone is skipped rather than called.
  void operator()() const {
    if (life_ && life_->alive) call_();
  }
  bool SameAs(const Listener& other) const { return object_ == other.object_ && key_ == other.key_; }
  bool alive() const { return life_ && life_->alive; }

 private:
  Listener(const void* object, std::shared_ptr<platform::detail::Life> life, platform::MethodKey key,
           std::function<void()> call)
      : object_(object), life_(std::move(life)), key_(key), call_(std::move(call)) {}

  const void* object_;
  std::shared_ptr<platform::detail::Life> life_;
  platform::MethodKey key_;
  std::function<void()> call_;
};

// An ordered list of listeners. Dispatch works on the list as it stood when it began, so handlers
// that subscribe or unsubscribe change only later dispatches.
class ListenerList {
 public:
  void Subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }
  // Removes the most recent registration of that same listener; an unknown one is ignored.
  void Unsubscribe(const Listener& listener) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (it->SameAs(listener)) {
        listeners_.erase(std::next(it).base());
        return;
      }
    }
  }
  // Removes every registration of that same listener.
  void UnsubscribeAll(const Listener& listener) {
    std::erase_if(listeners_, [&](const Listener& l) { return l.SameAs(listener); });
  }
  void Invoke() const {
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) l();
  }
  std::size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

 private:
  std::vector<Listener> listeners_;
};
