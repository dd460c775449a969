#pragma once
// Object is the base of everything the engine owns; Ref<T> is how one object names another across
// frames: it reads as empty once its target has been destroyed, so a stale handle never reaches
// freed memory.

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Engine;

namespace detail {
// Shared between an object and every Ref to it; outlives the object.
struct Life {
  bool alive = true;
};
[[noreturn]] inline void EmptyRefAccess() {
  std::fprintf(stderr, "zumbly: fatal: access through an empty Ref (its object was destroyed or never set)\n");
  std::abort();
}
}  // namespace detail

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique for the life of the process and increasing with creation order.
  std::uint64_t GetInstanceID() const { return id_; }

  const std::shared_ptr<detail::Life>& life() const { return life_; }

 private:
  std::string name_;
  std::uint64_t id_;
  std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Ref(T* target) : target_(target), life_(target ? target->life() : nullptr) {}  // NOLINT
  Ref(T& target) : Ref(&target) {}                                                // NOLINT
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) detail::EmptyRefAccess();
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

}  // namespace platform
