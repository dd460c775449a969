#pragma once
// A subsystem that the frame calls at its phase (physics, input, animation and tweens, rendering).
// Within a phase, systems run by ascending order(); ties keep the order they were added in.

namespace platform {

// Where a system sits among the others of its phase.
enum class SystemOrder : int {
  Physics = 100,
  Input = 200,
  Ui = 250,
  Animation = 300,  // animators fire their events before tweens advance
  Particles = 350,
  Tweens = 400,
  Audio = 500,
  Render = 900,
};

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Phase 3, once per fixed step, after every FixedUpdate: the physics step and its contacts.
  virtual void FixedStep(double /*stepSeconds*/) {}
  // Phase 4: read input events, update the joystick, deliver clicks.
  virtual void ReadInput() {}
  // Phase 7: animators and tweens advance.
  virtual void Animate(double /*deltaTime*/, double /*unscaledDeltaTime*/) {}
  // Phase 9: draw the frame (never called headless).
  virtual void Render() {}
  // Phase 10, after pending destroys and before a requested scene load.
  virtual void EndOfFrame() {}
  // Once a scene has been built and woken, with its build index.
  virtual void SceneLoaded(int /*buildIndex*/) {}
};

}  // namespace platform
