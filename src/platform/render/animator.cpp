/*
 * Plays an AnimatorController's states on an object: moves the playhead, sends the clip's events
 * as messages and takes transitions when their exit times and conditions allow. AnimatorSystem
 * calls Advance on its registered animators once per Animate; Advance moves the one or two
 * playheads first and looks for a new transition only when no blend is still running. Event
 * handlers may re-enter the animator or destroy it, so state changes made by Play, SetController
 * and Begin raise changes_, which the event loop compares before it goes on.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace platform {

namespace {
// Summed frame times drift by a few ulps; an event or exit time reached "now" counts as reached,
// and one reached last frame is not reached again.
constexpr double kTimeSlack = 1e-7;
// A clip far shorter than a frame would otherwise fire its events thousands of times in one frame.
constexpr double kMaxPassesPerFrame = 64;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}
}  // namespace

// The whole part of normalizedTime counts finished passes: 2.3 gives 2. A state that does not loop
// reports 0 however long it has run.
int AnimatorStateInfo::loopCount() const {
  return loop() ? static_cast<int>(std::floor(normalizedTime)) : 0;
}

// Position within the clip: at 2.3 a looping state gives 0.3, while one that does not loop is held
// at its end and gives 1.
float AnimatorStateInfo::fraction() const {
  if (!state) return 0;
  if (loop()) return normalizedTime - std::floor(normalizedTime);
  return std::clamp(normalizedTime, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- setup and parameters

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // values_ runs parallel to the controller's parameters, one float per index, so it must be
  // refilled whenever the controller changes. Clearing reported_ lets the same mistake be logged
  // again for the new controller.
  values_.clear();
  reported_.clear();
  if (controller_) {
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
  }
  // State -1 marks an animator with nothing to play; Advance and the state queries test for it
  // before they look a state up.
  current_ = Playhead{controller_ ? controller_->defaultState() : -1, 0, 0, true};
  next_ = Playhead{};
  inTransition_ = false;
  ++changes_;
}

// Logs a text only the first time its key is inserted, so a bad call made every frame gives one
// line. Lookups by name share the key "parameter <name>", so a missing parameter and a wrong type
// count as the same report.
void Animator::ReportOnce(std::string_view key, const std::string& text) const {
  if (reported_.insert(std::string(key)).second) engine().log().Error(text);
}

int Animator::Parameter(std::string_view name, AnimatorParameterType wanted, const char* call,
                        bool allowTrigger) const {
  return Checked(controller_ ? controller_->FindParameter(name) : -1, name, wanted, call, allowTrigger);
}

// Turns the id into an index of the current controller, then shares the type check with the lookup
// by name. An id that has a name but is absent from this controller goes on with -1, so that
// Checked reports it under that name.
int Animator::Parameter(int id, AnimatorParameterType wanted, const char* call, bool allowTrigger) const {
  const int index = controller_ ? controller_->ParameterIndex(id) : -1;
  if (index >= 0) {
    return Checked(index, controller_->parameters()[static_cast<std::size_t>(index)].name, wanted, call,
                   allowTrigger);
  }
  // Only a miss needs the name, for its log line.
  const std::string* name = AnimatorController::ParameterNameOf(id);
  if (!name) {
    ReportOnce(fmt::format("parameter id {}", id),
               fmt::format("Animator.{} on \"{}\": {} is not a parameter id; ignored", call,
                           gameObject().name(), id));
    return -1;
  }
  return Checked(-1, *name, wanted, call, allowTrigger);
}

// Returns the id only if the current controller has that parameter; one known elsewhere still
// gives -1 and a report.
int Animator::ParameterId(std::string_view name) const {
  const int id = AnimatorController::FindParameterId(name);
  if (controller_ && controller_->ParameterIndex(id) >= 0) return id;
  ReportOnce(fmt::format("parameter {}", name),
             fmt::format("Animator.ParameterId on \"{}\": no parameter \"{}\"{}; its id is -1",
                         gameObject().name(), name, controller_ ? "" : " (no controller)"));
  return -1;
}

// Gives back an index that is valid for values_, or -1 after reporting why not; callers must test
// it before indexing. allowTrigger lets GetBool read a trigger as if it were a bool.
int Animator::Checked(int index, std::string_view name, AnimatorParameterType wanted, const char* call,
                      bool allowTrigger) const {
  if (index < 0) {
    ReportOnce(fmt::format("parameter {}", name),
               fmt::format("Animator.{} on \"{}\": no parameter \"{}\"{}; ignored", call, gameObject().name(),
                           name, controller_ ? "" : " (no controller)"));
    return -1;
  }
  const AnimatorParameterType type = controller_->parameters()[static_cast<std::size_t>(index)].type;
  if (type != wanted && !(allowTrigger && type == AnimatorParameterType::Trigger)) {
    ReportOnce(fmt::format("parameter {}", name),
               fmt::format("Animator.{} on \"{}\": \"{}\" is a {} parameter; ignored", call,
                           gameObject().name(), name, TypeName(type)));
    return -1;
  }
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, AnimatorParameterType::Bool, "SetBool", false);
  // Bools and triggers share the float array with real floats: 1 for set, 0 for clear.
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool", true);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Parameter(name, AnimatorParameterType::Float, "SetFloat", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat", false);
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

// The trigger stays set across frames until a transition that tests it is taken or ResetTrigger
// clears it.
void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

void Animator::SetBool(int id, bool value) {
  const int i = Parameter(id, AnimatorParameterType::Bool, "SetBool", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int id) const {
  const int i = Parameter(id, AnimatorParameterType::Bool, "GetBool", true);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetFloat(int id, float value) {
  const int i = Parameter(id, AnimatorParameterType::Float, "SetFloat", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

float Animator::GetFloat(int id) const {
  const int i = Parameter(id, AnimatorParameterType::Float, "GetFloat", false);
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

void Animator::SetTrigger(int id) {
  const int i = Parameter(id, AnimatorParameterType::Trigger, "SetTrigger", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(int id) {
  const int i = Parameter(id, AnimatorParameterType::Trigger, "ResetTrigger", false);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    ReportOnce(fmt::format("state {}", stateName),
               fmt::format("Animator.Play on \"{}\": no state \"{}\"{}; ignored", gameObject().name(),
                           stateName, controller_ ? "" : " (no controller)"));
    return;
  }
  // A negative start becomes 0. Time and previous both begin at the start point, and the fresh
  // mark makes an event exactly there fire: starting at 0.5 fires an event at 0.5 but not one at
  // 0.2.
  const double start = std::max(0.0f, normalizedTime);
  current_ = Playhead{state, start, start, true};
  next_ = Playhead{};
  inTransition_ = false;
  // Tells an event loop further up the call stack that its playhead has been replaced.
  ++changes_;
}

// ---------------------------------------------------------------- reading

float Animator::transitionProgress() const {
  if (!inTransition_ || transitionDuration_ <= 0) return 0;
  return static_cast<float>(std::clamp(transitionElapsed_ / transitionDuration_, 0.0, 1.0));
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
  if (!controller_ || current_.state < 0) return {};
  return {&StateAt(current_.state), static_cast<float>(current_.time)};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
  if (!controller_ || !inTransition_) return {};
  return {&StateAt(next_.state), static_cast<float>(next_.time)};
}

// ---------------------------------------------------------------- advancing

void Animator::Advance(double deltaTime) {
  if (!controller_ || current_.state < 0) return;
  // The negated test catches NaN as well. A speed of 0 passes: time stands still but transitions
  // are still evaluated.
  if (!(speed >= 0)) {
    ReportOnce("speed below 0",
               fmt::format("Animator on \"{}\": speed {} is below 0; the animator stands still",
                           gameObject().name(), speed));
    return;
  }
  const double step = deltaTime * speed;
  if (inTransition_) {
    // The state being left still moves, for the blend, but its events are over.
    AdvancePlayhead(current_, step, false);
    // False means a handler changed, disabled or destroyed this animator, so return at once
    // without touching a member.
    if (!AdvancePlayhead(next_, step, true)) return;
    transitionElapsed_ += step;
    // No other transition is considered until the blend is over. The slack matters here: ten steps
    // of 0.1 add up to just under 1 and must still end a blend of 1.
    if (transitionElapsed_ + kTimeSlack < transitionDuration_) return;
    // The new state keeps the time it gathered while blending in, and its previous time, which the
    // exit-time test below needs.
    current_ = next_;
    next_ = Playhead{};
    inTransition_ = false;
  } else if (!AdvancePlayhead(current_, step, true)) {
    return;
  }
  EvaluateTransitions();
}

// Moves a playhead by a step in seconds, stored as passes of the clip: 0.5 s of a 2 s clip at
// speed 1 adds 0.25. Then sends the events that lie between the old time and the new. Returns
// false if a handler made it unsafe to carry on with the caller's work.
bool Animator::AdvancePlayhead(Playhead& p, double step, bool fireEvents) {
  const AnimatorState& s = StateAt(p.state);
  const bool entry = p.fresh;
  p.fresh = false;
  p.previous = p.time;
  p.time += step * s.speed / s.length;
  if (!fireEvents || s.events.empty()) return true;

  // Local copies, because a handler that calls Play overwrites the playhead p refers to.
  const double from = p.previous;
  const double to = p.time;
  const std::uint64_t changes = changes_;
  // Holding the shared record keeps its alive flag readable even after a handler has destroyed
  // this animator; it is tested before any member.
  const std::shared_ptr<detail::Life> life = this->life();
  // Each pass shifts the event times by one. Going from 0.9 to 1.15 covers passes 0 and 1, so an
  // event at 0.1 is met at 1.1 and fires. Without looping only pass 0 exists, and each event is
  // met once.
  double firstPass = s.loop ? std::max(0.0, std::floor(from)) : 0.0;
  const double lastPass = s.loop ? std::floor(to + kTimeSlack) : 0.0;
  // After a very long step the oldest passes are skipped: a jump from 0 to 100 starts at pass 36.
  firstPass = std::max(firstPass, lastPass - kMaxPassesPerFrame);
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& e : s.events) {
      const double at = pass + e.time;
      // Stopping at the first event that is still to come relies on the events being sorted by
      // time.
      if (at > to + kTimeSlack) return true;
      // The start point counts on the first advance after entering a state, but not later, since
      // the frame before has already fired what lay there.
      const bool ahead = entry ? at + kTimeSlack >= from : at > from + kTimeSlack;
      if (!ahead) continue;
      gameObject().SendMessage(e.method);
      // The handler may have played another state, disabled this animator or destroyed it.
      if (!life->alive || changes_ != changes || !isActiveAndEnabled()) return false;
    }
  }
  return true;
}

// Requires t.exitTime to be set; EvaluateTransitions checks that first.
bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
  const AnimatorState& s = StateAt(current_.state);
  const double exit = *t.exitTime;
  const double now = current_.time;
  if (now + kTimeSlack < exit) return false;
  // Without looping, or from 1 upwards, the exit time is measured over the total time: 2.5 means
  // two and a half passes. Below 1 on a looping state it comes round again in each pass.
  if (!s.loop || exit >= 1) return true;
  // With exit 0.9, a step from 0.85 to 1.05 leaves the fraction at 0.05, short of the exit; the
  // check of the last pass finds 0.9 beyond 0.85 and still lets it through.
  if (now - std::floor(now) + kTimeSlack >= exit) return true;
  // This frame wrapped into a new pass; it counts if it went through the last pass's exit time.
  const double lastExit = std::floor(now) - 1 + exit;
  return lastExit > current_.previous + kTimeSlack;
}

// All conditions must hold; a transition with none passes at once.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If:
        holds = v != 0;
        break;
      case ConditionMode::IfNot:
        holds = v == 0;
        break;
      case ConditionMode::Greater:
        holds = v > c.threshold;
        break;
      case ConditionMode::Less:
        holds = v < c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes the first transition in the controller's order that qualifies, at most one per call, so
// that order is their priority.
void Animator::EvaluateTransitions() {
  for (const AnimatorTransition& t : controller_->transitions()) {
    if (t.from == AnimatorController::kAnyState) {
      // Without this, an any-state transition whose conditions stay true would restart its own
      // target over and over.
      if (t.to == current_.state && !t.toSelf) continue;
    } else if (t.from != current_.state) {
      continue;
    }
    if (t.exitTime && !ExitTimeReached(t)) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are used up only here, once the transition is certain, and only those it names; a
    // transition that fails a condition leaves them set for a later one.
    for (const AnimatorCondition& c : t.conditions) {
      if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
          AnimatorParameterType::Trigger) {
        values_[static_cast<std::size_t>(c.parameter)] = 0;
      }
    }
    Begin(t);
    return;
  }
}

// The target starts fresh at 0, so its events at time 0 fire on the next Advance. A duration of 0
// or less cuts straight over with no blend.
void Animator::Begin(const AnimatorTransition& t) {
  ++changes_;
  const Playhead target{t.to, 0, 0, true};
  if (t.duration <= 0) {
    current_ = target;
    inTransition_ = false;
    return;
  }
  next_ = target;
  inTransition_ = true;
  transitionElapsed_ = 0;
  transitionDuration_ = t.duration;
}

// ---------------------------------------------------------------- life

void Animator::OnEnable() {
  engine().GetOrAddSystem<AnimatorSystem>().Register(*this);
}

void Animator::OnDisable() {
  // Looks the system up without creating it, since with no system there is nothing to leave.
  if (AnimatorSystem* system = engine().GetSystem<AnimatorSystem>()) system->Unregister(*this);
}

// Leaving a second time after OnDisable is harmless: no entry matches any more.
void Animator::OnDestroy() {
  OnDisable();
}

// ---------------------------------------------------------------- system

AnimatorSystem::AnimatorSystem(Engine&) {}

void AnimatorSystem::Register(Animator& animator) {
  // Guards against a second entry, which would advance the animator twice per frame.
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.push_back(&animator);
}

// Blanks the entry instead of erasing it, because this may run from an event inside Animate, where
// erasing would shift the entries still to be visited.
void AnimatorSystem::Unregister(const Animator& animator) {
  for (Animator*& a : animators_) {
    if (a == &animator) a = nullptr;
  }
}

int AnimatorSystem::animatorCount() const {
  return static_cast<int>(
      std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a; }));
}

void AnimatorSystem::Animate(double deltaTime, double) {
  // By index up to the count at the start: an animator enabled by an event joins next frame, and
  // one that leaves during the loop leaves a null behind.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Read afresh by index each time, as an event that registers an animator can reallocate the
    // vector.
    Animator* a = animators_[i];
    if (a && a->isActiveAndEnabled()) a->Advance(deltaTime);
  }
  // Nulls are removed only now that no index into the list is in use.
  std::erase(animators_, nullptr);
}

}  // namespace platform
