#pragma once
// Tweens: a value of some object moved from where it is to a target over a few seconds, for UI
// fades and slides, camera zooms and pops. Tween's static entry points start one and hand back a
// TweenHandle to shape it (ease, delay, unscaled time, completion); the TweenSystem advances every
// running tween in phase 7 of the frame.
//
// Rules every tween follows:
//  - The default ease is OutQuad: fast at first and settling softly, which suits panels, buttons
//    and camera moves; Linear is there for timers and tests.
//  - The start value is read when the tween starts: inside the call, or when its delay ends.
//  - A tween advances by the frame's game time (it stands still while timeScale is 0), or by real
//    frame time once SetUnscaled(true). The last step lands exactly on the end value.
//  - A duration of 0 applies the end value at once, inside the call; its completion callback runs
//    in the next Animate phase (so that OnComplete, chained after the call, is not missed).
//  - A tween whose target was destroyed stops quietly: no more value changes, no callback.
//  - Completion callbacks may start new tweens; those begin advancing from the next frame.
//  - Several tweens on one value all run; the one started last writes last each frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

namespace platform {

class Camera;
class Engine;
class GameObject;
class Transform;

// Curves from 0 to 1 over 0..1; Back eases overshoot their ends a little.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InSine,
  OutSine,
  InOutSine,
  OutBounce
};

// The eased fraction for t in 0..1 (t is clamped).
float EaseValue(Ease ease, float t);

namespace detail {
struct TweenState;
}

// A running tween. Copies name the same tween; once the tween has finished or been killed every
// call is a no-op and isActive() reads false, even after the engine is gone.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Called once when the tween reaches its end (not when it is killed or its target dies).
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& SetEase(Ease ease);
  // Advances with real frame time, so that it moves on while the game is paused (timeScale 0).
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Waits before starting; only before the tween has moved. The start value is then read when the
  // wait ends, and a zero-duration tween takes back the end value it applied until then.
  TweenHandle& SetDelay(float seconds);
  // Stops the tween where it is; with complete, jumps to the end value and runs the callback now.
  void Kill(bool complete = false);
  // True until the tween has finished (its callback included) or been killed or lost its target.
  bool isActive() const;

 private:
  friend class TweenSystem;
  explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::weak_ptr<detail::TweenState> state_;
};

// Advances the engine's tweens in phase 7. Reach it with engine.GetOrAddSystem<TweenSystem>(), or
// through Tween's static entry points.
class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  int order() const override { return static_cast<int>(SystemOrder::Tweens); }
  void Animate(double deltaTime, double unscaledDeltaTime) override;

  // Moves the value that get reads and set writes to `to` over `seconds`; target is the object the
  // value belongs to, whose destruction ends the tween.
  TweenHandle Start(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                    float seconds);
  // Kills the tweens of target and, when target is a game object, of its components. Returns how
  // many were running.
  int KillTweensOf(const Object& target, bool complete = false);
  // Tweens that have not finished, callbacks still due included.
  int activeCount() const;

 private:
  bool Advance(detail::TweenState& tween, double step);
  void Finish(detail::TweenState& tween);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

// The entry points game code calls; each finds the tween system of the target's engine.
class Tween {
 public:
  // A camera's vertical field of view, in degrees.
  static TweenHandle FieldOfView(Camera& camera, float to, float seconds);
  // The world position along one axis; the other two stay free for other tweens or code.
  static TweenHandle MoveX(Transform& transform, float to, float seconds);
  static TweenHandle MoveY(Transform& transform, float to, float seconds);
  static TweenHandle MoveZ(Transform& transform, float to, float seconds);
  // A uniform local scale; starts from the current local x scale.
  static TweenHandle Scale(Transform& transform, float to, float seconds);
  // Any float of any object: an image's opacity, a rect's anchored x...
  static TweenHandle Float(Object& target, std::function<float()> get, std::function<void(float)> set,
                           float to, float seconds);
  // See TweenSystem::KillTweensOf.
  static int KillTweensOf(Object& target, bool complete = false);
};

}  // namespace platform
