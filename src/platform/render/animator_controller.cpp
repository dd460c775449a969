/*
 * Turns a chain of builder calls into a controller whose parts refer to each other by index rather
 * than by name. Calls that collect only store names and values, and note mistakes in a shared
 * problem list; Build() then resolves the names, drops what cannot be used, orders the rest and
 * logs the problems. Because names are resolved that late, a transition or event may mention a
 * state that is added further down the chain. Transition settings are different: they apply to the
 * transition started last, so their order matters. A name table common to all controllers gives
 * out the parameter ids, while each controller keeps its own map from id to index.
 */
#include "platform/render/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/render/name_table.h"

namespace platform {

namespace {
// Made at start-up, often before any frame.
void ReportMisuse(const std::string& text) { LogToCurrentEngine(LogLevel::Error, text); }

// One table serves every controller, which is what makes an id mean the same name everywhere. As a
// function-local static it is constructed on first use, so a controller built during static
// initialisation still finds it ready.
NameTable& ParameterNames() {
  static NameTable names;
  return names;
}

// A trigger passes If but not IfNot, and a float passes only the two threshold modes. Build()
// drops a transition whose condition fails this test.
bool Suits(ConditionMode mode, AnimatorParameterType type) {
  switch (mode) {
    case ConditionMode::If:
      return type != AnimatorParameterType::Float;
    case ConditionMode::IfNot:
      return type == AnimatorParameterType::Bool;
    case ConditionMode::Greater:
    case ConditionMode::Less:
      return type == AnimatorParameterType::Float;
  }
  return false;
}

const char* ModeName(ConditionMode mode) {
  switch (mode) {
    case ConditionMode::If:
      return "If";
    case ConditionMode::IfNot:
      return "IfNot";
    case ConditionMode::Greater:
      return "Greater";
    case ConditionMode::Less:
      return "Less";
  }
  return "?";
}
}  // namespace

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Only Build() adds names to the table, so a name that was merely declared on a builder gives -1
// until that builder has built.
int AnimatorController::FindParameterId(std::string_view name) {
  return ParameterNames().Find(name);
}

const std::string* AnimatorController::ParameterNameOf(int id) {
  return ParameterNames().Name(id);
}

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) {
  controller_.name_ = std::move(name);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddParameter(std::string name,
                                                                   AnimatorParameterType type,
                                                                   float defaultValue) {
  // The first declaration wins, with its type and default. The check and the message both read the
  // name, so it may be moved only after them.
  if (controller_.FindParameter(name) >= 0) {
    problems_.push_back(fmt::format("parameter \"{}\" is declared twice; the second was left out", name));
    return *this;
  }
  controller_.parameters_.push_back({std::move(name), type, defaultValue});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue) {
  return AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
  return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0);
}

// A bad length or speed is replaced by 1 rather than the state being refused, so transitions and
// events that name the state still resolve. Speed 0 is accepted, length 0 is not.
AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float lengthSeconds, bool loop,
                                                            float speed) {
  if (controller_.FindState(name) >= 0) {
    problems_.push_back(fmt::format("state \"{}\" is declared twice; the second was left out", name));
    return *this;
  }
  // Written as a negated comparison because every ordered comparison with NaN is false: !(length >
  // 0) catches NaN, where length <= 0 would let it through. The isfinite test then catches
  // infinity.
  if (!(lengthSeconds > 0) || !std::isfinite(lengthSeconds)) {
    problems_.push_back(
        fmt::format("state \"{}\" has length {}; it plays as 1 second long", name, lengthSeconds));
    lengthSeconds = 1;
  }
  if (!(speed >= 0) || !std::isfinite(speed)) {
    problems_.push_back(fmt::format("state \"{}\" has speed {}; it plays at speed 1", name, speed));
    speed = 1;
  }
  controller_.states_.push_back({std::move(name), lengthSeconds, loop, speed, {}});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
  defaultState_ = std::move(name);
  return *this;
}

// Both ends of the range are allowed, so 0 and 1 are kept while 1.2 or NaN is refused. The state
// name is not looked up until Build().
AnimatorControllerBuilder& AnimatorControllerBuilder::Event(std::string state, float normalizedTime,
                                                            std::string method) {
  if (!(normalizedTime >= 0 && normalizedTime <= 1)) {
    problems_.push_back(fmt::format("event \"{}\" of state \"{}\" is at {}, outside 0 to 1; it was left out",
                                    method, state, normalizedTime));
    return *this;
  }
  events_.push_back({std::move(state), {normalizedTime, std::move(method)}});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to) {
  if (from.empty()) {
    problems_.push_back(fmt::format("a transition to \"{}\" has no source state; use FromAnyState", to));
  }
  transitions_.push_back({std::move(from), std::move(to), {}, {}, 0, false});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::FromAnyState(std::string to) {
  // An empty source name is the mark for any state; Build() turns it into kAnyState.
  transitions_.push_back({{}, std::move(to), {}, {}, 0, false});
  return *this;
}

// The pointer goes into the transitions vector, so it must be used before another transition is
// added, which may move the elements. On null the problem is already noted and the caller has
// nothing to report.
AnimatorControllerBuilder::PendingTransition* AnimatorControllerBuilder::Last(const char* call) {
  if (transitions_.empty()) {
    problems_.push_back(fmt::format("{} comes before any transition; it was ignored", call));
    return nullptr;
  }
  return &transitions_.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AddCondition(std::string parameter, ConditionMode mode,
                                                                   float threshold) {
  if (PendingTransition* t = Last(ModeName(mode)))
    t->conditions.push_back({std::move(parameter), mode, threshold});
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::If(std::string parameter) {
  return AddCondition(std::move(parameter), ConditionMode::If, 0);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::IfNot(std::string parameter) {
  return AddCondition(std::move(parameter), ConditionMode::IfNot, 0);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Greater(std::string parameter, float threshold) {
  return AddCondition(std::move(parameter), ConditionMode::Greater, threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Less(std::string parameter, float threshold) {
  return AddCondition(std::move(parameter), ConditionMode::Less, threshold);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
  // The value is checked before Last(), so a bad value is reported once even when there is no
  // transition to hold it. Values above 1 are accepted.
  if (!(normalizedTime >= 0) || !std::isfinite(normalizedTime)) {
    problems_.push_back(fmt::format("exit time {} is not a normalized time; it was ignored", normalizedTime));
    return *this;
  }
  if (PendingTransition* t = Last("ExitTime")) t->exitTime = normalizedTime;
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Duration(float seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    problems_.push_back(
        fmt::format("transition duration {} is not a length in seconds; it was ignored", seconds));
    return *this;
  }
  if (PendingTransition* t = Last("Duration")) t->duration = seconds;
  return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ToSelf(bool allowed) {
  if (PendingTransition* t = Last("ToSelf")) t->toSelf = allowed;
  return *this;
}

// Works on copies of the collected controller and problem list, so the builder stays unchanged and
// can build again without events or messages piling up.
std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
  auto built = std::make_shared<AnimatorController>(controller_);
  std::vector<std::string> problems = problems_;

  for (const PendingEvent& e : events_) {
    const int state = built->FindState(e.state);
    if (state < 0) {
      problems.push_back(
          fmt::format("event \"{}\" names unknown state \"{}\"; it was left out", e.event.method, e.state));
      continue;
    }
    built->states_[static_cast<std::size_t>(state)].events.push_back(e.event);
  }
  for (AnimatorState& s : built->states_) {
    // The sort is stable so that events at the same time keep the order in which they were added.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }

  // Two lists let any-state transitions go first while each group keeps its order: adding A from
  // idle, B from any state, C from run gives B, A, C.
  std::vector<AnimatorTransition> fromAny;
  std::vector<AnimatorTransition> fromState;
  for (const PendingTransition& p : transitions_) {
    const std::string label =
        fmt::format("transition \"{}\" -> \"{}\"", p.from.empty() ? "any state" : p.from, p.to);
    AnimatorTransition t;
    t.from = p.from.empty() ? AnimatorController::kAnyState : built->FindState(p.from);
    t.to = built->FindState(p.to);
    // kAnyState and a failed lookup are both -1, so t.from alone cannot tell them apart; the empty
    // source name decides.
    if (t.to < 0 || (!p.from.empty() && t.from < 0)) {
      problems.push_back(fmt::format("{} names an unknown state; it was left out", label));
      continue;
    }
    // One bad condition drops the whole transition, since without that condition it could fire
    // when it was not meant to. Checking stops there, so at most one condition is reported per
    // transition.
    bool sound = true;
    for (const PendingCondition& c : p.conditions) {
      const int parameter = built->FindParameter(c.parameter);
      if (parameter < 0) {
        problems.push_back(
            fmt::format("{} tests unknown parameter \"{}\"; it was left out", label, c.parameter));
        sound = false;
        break;
      }
      if (!Suits(c.mode, built->parameters_[static_cast<std::size_t>(parameter)].type)) {
        problems.push_back(fmt::format("{}: {} does not suit parameter \"{}\"; the transition was left out",
                                       label, ModeName(c.mode), c.parameter));
        sound = false;
        break;
      }
      t.conditions.push_back({parameter, c.mode, c.threshold});
    }
    if (!sound) continue;
    // With neither, nothing would hold the transition back from firing.
    if (t.conditions.empty() && !p.exitTime) {
      problems.push_back(fmt::format("{} has neither a condition nor an exit time; it was left out", label));
      continue;
    }
    t.exitTime = p.exitTime;
    t.duration = p.duration;
    t.toSelf = p.toSelf;
    (t.from == AnimatorController::kAnyState ? fromAny : fromState).push_back(std::move(t));
  }
  built->transitions_ = std::move(fromAny);
  built->transitions_.insert(built->transitions_.end(), fromState.begin(), fromState.end());

  if (!defaultState_.empty()) {
    built->defaultState_ = built->FindState(defaultState_);
    if (built->defaultState_ < 0) {
      problems.push_back(
          fmt::format("default state \"{}\" is unknown; the first state is the default", defaultState_));
    }
  }
  // Covers both no chosen default and an unknown one. With no states the default stays -1.
  if (built->defaultState_ < 0 && !built->states_.empty()) built->defaultState_ = 0;

  for (std::size_t i = 0; i < built->parameters_.size(); ++i) {
    const auto id = static_cast<std::size_t>(ParameterNames().Add(built->parameters_[i].name));
    // Ids are shared between controllers, so this one's may have gaps. If the map has 3 entries
    // and a parameter has id 5, it grows to 6 and slots 3 and 4 hold -1, meaning not declared
    // here.
    if (id >= built->indexById_.size()) built->indexById_.resize(id + 1, -1);
    built->indexById_[id] = static_cast<int>(i);
  }

  // Mistakes noted while collecting come first, then those found above. None of them stops the
  // build: a controller is returned even when pieces were left out.
  for (const std::string& problem : problems) {
    ReportMisuse(fmt::format("AnimatorController \"{}\": {}", built->name_, problem));
  }
  return built;
}

}  // namespace platform
