#pragma once
// AnimatorController: the shared description an Animator plays: parameters, states (clip length,
// loop, speed, events) and the transitions between them. Made once with AnimatorControllerBuilder
// and shared, read-only, by every animator that uses it:
//
//   auto controller = AnimatorControllerBuilder("character")
//       .Bool("isMoving").Trigger("kick")
//       .State("idle", 1.2f).State("run", 0.6f).State("kick", 0.5f, false)
//       .Event("kick", 0.4f, "KickHit")
//       .Transition("idle", "run").If("isMoving").Duration(0.1f)
//       .Transition("run", "idle").IfNot("isMoving").Duration(0.1f)
//       .FromAnyState("kick").If("kick")
//       .Transition("kick", "idle").ExitTime(1)
//       .Build();

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0;  // a bool or trigger is 0 or 1
};

// A method called by name (through OnMessage on the animator's object) when the state's clip
// reaches `time`, normalized 0 to 1.
struct AnimationEvent {
  float time = 0;
  std::string method;
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of clip at speed 1
  bool loop = true;
  float speed = 1;
  std::vector<AnimationEvent> events;  // by time
};

// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater, Less: a float against
// the threshold, strictly.
enum class ConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
  int parameter = 0;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = 0;  // a state index, or AnimatorController::kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Normalized time of the source state before which the transition cannot fire. Below 1 on a
  // looping state it applies to every pass of the loop.
  std::optional<float> exitTime;
  float duration = 0;   // cross-fade seconds
  bool toSelf = false;  // an any-state transition may restart the state it leaves
};

class AnimatorController {
 public:
  static constexpr int kAnyState = -1;

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  // Any-state transitions first (they win over the others), then each in the order it was added.
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  // The state an animator starts in; -1 when there are no states.
  int defaultState() const { return defaultState_; }

  // Index by name, or -1.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // Parameter ids stand for parameter names and are the same in every controller, so an id found
  // once keeps working when an animator changes controllers. The id of a name that some built
  // controller declares, or -1.
  static int FindParameterId(std::string_view name);
  // The parameter name an id stands for; null for an id never given out.
  static const std::string* ParameterNameOf(int id);
  // This controller's index of the parameter with that id, or -1 when it has none.
  int ParameterIndex(int id) const {
    return id >= 0 && static_cast<std::size_t>(id) < indexById_.size()
               ? indexById_[static_cast<std::size_t>(id)]
               : -1;
  }

 private:
  friend class AnimatorControllerBuilder;
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<int> indexById_;  // parameter index by parameter id, -1 where this controller has none
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = -1;
};

// Collects a controller by name, in any order; Build() checks it, reports each mistake with one log
// line (an unknown state or parameter, a condition that does not suit its parameter...) and leaves
// the faulty piece out.
class AnimatorControllerBuilder {
 public:
  explicit AnimatorControllerBuilder(std::string name);

  AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
  AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0);
  AnimatorControllerBuilder& Trigger(std::string name);

  // The first state added is the default one unless DefaultState names another.
  AnimatorControllerBuilder& State(std::string name, float lengthSeconds, bool loop = true, float speed = 1);
  AnimatorControllerBuilder& DefaultState(std::string name);
  AnimatorControllerBuilder& Event(std::string state, float normalizedTime, std::string method);

  // A transition; the conditions and settings that follow apply to the last one started.
  AnimatorControllerBuilder& Transition(std::string from, std::string to);
  AnimatorControllerBuilder& FromAnyState(std::string to);
  AnimatorControllerBuilder& If(std::string parameter);
  AnimatorControllerBuilder& IfNot(std::string parameter);
  AnimatorControllerBuilder& Greater(std::string parameter, float threshold);
  AnimatorControllerBuilder& Less(std::string parameter, float threshold);
  AnimatorControllerBuilder& ExitTime(float normalizedTime);
  AnimatorControllerBuilder& Duration(float seconds);
  AnimatorControllerBuilder& ToSelf(bool allowed = true);

  std::shared_ptr<const AnimatorController> Build() const;

 private:
  struct PendingCondition {
    std::string parameter;
    ConditionMode mode;
    float threshold;
  };
  struct PendingTransition {
    std::string from;  // empty for any state
    std::string to;
    std::vector<PendingCondition> conditions;
    std::optional<float> exitTime;
    float duration = 0;
    bool toSelf = false;
  };
  struct PendingEvent {
    std::string state;
    AnimationEvent event;
  };
  AnimatorControllerBuilder& AddParameter(std::string name, AnimatorParameterType type, float defaultValue);
  AnimatorControllerBuilder& AddCondition(std::string parameter, ConditionMode mode, float threshold);
  PendingTransition* Last(const char* call);

  AnimatorController controller_;
  std::string defaultState_;
  std::vector<PendingTransition> transitions_;
  std::vector<PendingEvent> events_;
  std::vector<std::string> problems_;  // found while collecting, reported by Build
};

}  // namespace platform
