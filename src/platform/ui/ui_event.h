#pragma once
// UiEvent: the listener list of a widget (a button's onClick, an input field's onEndEdit). Listeners
// run in the order they were added; one added or removed while the event runs takes effect from
// the next Invoke, so a listener may safely clear its own event.
//
// Listeners wired by the scene data are persistent: RemoveAllListeners, which components call to
// let go of the handlers they added at run time, leaves them in place.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

using ListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns the id to remove this listener with; an empty function is not added and gets id 0.
  ListenerId AddListener(Listener listener) { return Add(std::move(listener), false); }
  // The same for a listener of the scene's wiring, which RemoveAllListeners keeps.
  ListenerId AddPersistentListener(Listener listener) { return Add(std::move(listener), true); }
  // True when a listener with that id was there, persistent or not.
  bool RemoveListener(ListenerId id) {
    return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  // Removes every listener added at run time; the persistent ones stay.
  void RemoveAllListeners() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.persistent; });
  }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    // A copy, because a listener may add or remove listeners (or clear the list) while it runs.
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener listener;
    bool persistent;
  };
  ListenerId Add(Listener listener, bool persistent) {
    if (!listener) return 0;
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener), persistent});
    return id;
  }
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace platform
