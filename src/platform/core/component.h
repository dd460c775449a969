#pragma once
// Component: a part of a game object (transform, collider, behaviour...). Behaviour: a component
// with an enabled flag and the hooks the engine calls at fixed moments of the frame.

#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/method_key.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
  // Defined in game_object.h: include it to call this.
  template <class T>
  T* GetComponent() const;

  // Called once, when the object is first active in the scene after being built.
  virtual void Awake() {}
  // Called when the component becomes active and enabled, and when it stops being so.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Called once before the component is freed.
  virtual void OnDestroy() {}

  // A plain component counts as always enabled; behaviours have a flag.
  virtual bool enabledSelf() const { return true; }
  // Active in the scene and enabled: the state in which the engine calls its hooks.
  bool isActiveAndEnabled() const;
  bool awoken() const { return awoken_; }
  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool enableNotified_ = false;  // OnEnable delivered without a matching OnDisable yet
  bool destroyRequested_ = false;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool enabledSelf() const override { return enabled_; }

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  // Methods called by name: animation events and scene bindings.
  virtual void OnMessage(std::string_view) {}

  // Runs the routine's first pass now; later passes resume after Update once each wait ends.
  // Stopped when the object is deactivated or destroyed; disabling the behaviour alone does not.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Calls a method of this behaviour after that much game time. A due call runs even while the
  // behaviour is disabled; it never outlives the behaviour.
  template <class T>
  void Invoke(void (T::*method)(), double seconds) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    T* self = static_cast<T*>(this);
    ScheduleInvoke(MethodKey::Of(method), [self, method] { (self->*method)(); }, seconds);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    const MethodKey key = MethodKey::Of(method);
    CancelInvokeKey(&key);
  }
  void CancelInvoke() { CancelInvokeKey(nullptr); }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(MethodKey::Of(method));
  }

  bool started() const { return started_; }

 private:
  friend class Engine;
  void ScheduleInvoke(MethodKey key, std::function<void()> call, double seconds);
  void CancelInvokeKey(const MethodKey* key);
  bool IsInvokingKey(const MethodKey& key) const;

  bool enabled_ = true;
  bool started_ = false;
};

}  // namespace platform

