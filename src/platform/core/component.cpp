/*
 * Passes a component's questions on to its game object and a behaviour's requests on to the
 * engine, which holds the routines and delayed calls. gameObject_ starts null and is dereferenced
 * unchecked, so these calls need a component already attached to an object; its constructor is too
 * early.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return !destroyRequested_ && enabledSelf() && gameObject_->activeInHierarchy();
}

void Behaviour::SetEnabled(bool value) {
  // Setting the same value again must not reach the engine. The flag is stored first because
  // RefreshEnabled reads it back.
  if (enabled_ == value) return;
  enabled_ = value;
  engine().RefreshEnabled(*this);
}

RoutineId Behaviour::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineId id) { engine().StopRoutine(*this, id); }
void Behaviour::StopAllCoroutines() { engine().StopRoutinesOf(*this); }

void Behaviour::ScheduleInvoke(MethodKey key, std::function<void()> call, double seconds) {
  engine().ScheduleInvoke(*this, key, std::move(call), seconds);
}
void Behaviour::CancelInvokeKey(const MethodKey* key) { engine().CancelInvoke(*this, key); }
bool Behaviour::IsInvokingKey(const MethodKey& key) const { return engine().IsInvoking(*this, key); }

}  // namespace platform
