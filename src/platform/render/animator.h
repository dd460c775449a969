#pragma once
// Animator: plays an AnimatorController on a game object: keeps its parameters, the current state
// and its normalized time, cross-fades between states, and calls clip events by name through
// OnMessage on its object. It draws nothing; a renderer poses meshes from what it exposes. The
// AnimatorSystem advances every enabled animator in game time in phase 7 of the frame.
//
// Normalized time counts passes of the clip: 0.5 is half-way through the first pass, 2.25 a quarter
// into the third pass of a looping state. A non-looping state keeps counting past 1 while it holds
// its last pose; AnimatorStateInfo::fraction() gives the pose position either way.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/render/animator_controller.h"

namespace platform {

class Engine;

// Where one state of an animator has got to. `state` points into the animator's controller and is
// valid while the animator keeps that controller; null when there is no state.
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;
  float normalizedTime = 0;

  bool IsName(std::string_view name) const { return state && state->name == name; }
  std::string_view name() const { return state ? std::string_view(state->name) : std::string_view(); }
  float length() const { return state ? state->length : 0.0f; }
  bool loop() const { return state && state->loop; }
  // Completed passes of a looping clip.
  int loopCount() const;
  // The pose position within the clip, 0 to 1: the current pass of a loop, held at 1 past the end
  // of a clip that does not loop.
  float fraction() const;
};

class Animator : public Behaviour {
 public:
  float speed = 1;  // scales every state's speed and transition durations; not below 0

  // Starts over in the controller's default state with its parameter defaults.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  // Parameters. An unknown name, or a parameter of another type, is logged once per name and ignored.
  void SetBool(std::string_view name, bool value);
  // Also reads whether a trigger is set.
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  // Stays set until a transition that tests it fires, or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // The same calls by parameter id, for code that sets parameters every frame: resolve the names
  // once, then no string is compared. An id stands for a name, not a slot, so it stays good across
  // a change of controller. -1, logged once, for a name this animator's controller lacks. An id
  // that is not a parameter of the controller, or of another type, is logged once and ignored.
  int ParameterId(std::string_view name) const;
  void SetBool(int id, bool value);
  bool GetBool(int id) const;
  void SetFloat(int id, float value);
  float GetFloat(int id) const;
  void SetTrigger(int id);
  void ResetTrigger(int id);

  // Jumps to the state at once, ending any cross-fade; its events from normalizedTime on will fire.
  void Play(std::string_view stateName, float normalizedTime = 0);

  // During a cross-fade both states advance; the renderer blends them by transitionProgress().
  bool IsInTransition() const { return inTransition_; }
  float transitionProgress() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
  // The state being faded to; empty when not in transition.
  AnimatorStateInfo GetNextAnimatorStateInfo() const;
  std::string_view currentStateName() const { return GetCurrentAnimatorStateInfo().name(); }
  float normalizedTime() const { return static_cast<float>(current_.time); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimatorSystem;
  struct Playhead {
    int state = -1;
    double time = 0;      // normalized
    double previous = 0;  // before this frame's advance
    bool fresh = true;    // no frame has advanced it yet: events at its start time still fire
  };

  void Advance(double deltaTime);
  // Moves the playhead on and, if asked, fires the events it passed; false when an event handler
  // changed the animator's state, disabled it or destroyed it.
  bool AdvancePlayhead(Playhead& playhead, double step, bool fireEvents);
  bool ExitTimeReached(const AnimatorTransition& transition) const;
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void EvaluateTransitions();
  void Begin(const AnimatorTransition& transition);
  const AnimatorState& StateAt(int index) const {
    return controller_->states()[static_cast<std::size_t>(index)];
  }
  // The parameter's index when it exists and has the wanted type; otherwise -1, logged once.
  int Parameter(std::string_view name, AnimatorParameterType wanted, const char* call,
                bool allowTrigger) const;
  int Parameter(int id, AnimatorParameterType wanted, const char* call, bool allowTrigger) const;
  int Checked(int index, std::string_view name, AnimatorParameterType wanted, const char* call,
              bool allowTrigger) const;
  // Logs text the first time `key` goes wrong, so that a call made every frame logs once.
  void ReportOnce(std::string_view key, const std::string& text) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;  // per parameter; bools and triggers are 0 or 1
  Playhead current_;
  Playhead next_;
  bool inTransition_ = false;
  double transitionElapsed_ = 0;
  double transitionDuration_ = 0;
  std::uint64_t changes_ = 0;  // rises on every change of state, so event loops notice one
  mutable std::set<std::string, std::less<>> reported_;
};

// Advances every enabled animator on an active object in phase 7, in game time.
class AnimatorSystem final : public EngineSystem {
 public:
  explicit AnimatorSystem(Engine& engine);
  int order() const override { return static_cast<int>(SystemOrder::Animation); }
  void Animate(double deltaTime, double unscaledDeltaTime) override;

  void Register(Animator& animator);
  void Unregister(const Animator& animator);
  int animatorCount() const;

 private:
  std::vector<Animator*> animators_;  // null where one left during a frame
};

}  // namespace platform
