/*
 * Moves a float from its current value to a goal over time, through a getter and a setter. The
 * entry points at the end wrap an object's property in such a pair, StartOn finds the engine, and
 * TweenSystem::Start puts the tween in tweens_, which owns its state while handles merely observe
 * it. Animate then advances the running tweens, runs the callbacks of those that reach their end
 * and drops those marked over. Handles, system and callbacks all go by that flag, which is set
 * before a completion callback runs.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/render/camera.h"

namespace platform {

namespace detail {
struct TweenState {
  Engine* engine = nullptr;
  // Used for comparing addresses in KillTweensOf and not dereferenced, since the target may be
  // destroyed before the tween is dropped.
  const Object* target = nullptr;
  // Held by shared pointer so that the alive flag can still be read after the target itself is
  // gone. The getter and setter may hold raw pointers into the target, so this is checked before
  // they are called on a running tween.
  std::shared_ptr<Life> targetLife;
  const GameObject* owner = nullptr;  // the game object the target belongs to, for KillTweensOf
  std::function<float()> get;
  std::function<void(float)> set;
  std::function<void()> onComplete;
  // Read when the tween starts, and again when a delay runs out.
  float from = 0;
  float to = 0;
  float duration = 0;
  double elapsed = 0;
  double delayLeft = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool moved = false;          // has applied a value since it started
  bool completionDue = false;  // at its end; the callback runs in the next Animate
  bool over = false;           // finished, killed or orphaned: never touched again

  bool targetAlive() const { return targetLife && targetLife->alive; }
};
}  // namespace detail

namespace {
// Summed frame times drift by a few ulps; a tween due "now" must not wait one more frame.
constexpr double kTimeSlack = 1e-7;

// Four parabolas with the same curvature, joined where they touch 1. As n equals d squared, the
// first reaches 1 at t = 1/2.75, about 0.364; the later ones dip to 0.75, 0.9375 and 0.984375, and
// the last ends on 1 at t = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Components and game objects know their engine; any other object falls back on the current one,
// which can be null, so callers check.
Engine* EngineOf(Object& target) {
  if (auto* component = dynamic_cast<Component*>(&target)) return &component->engine();
  if (auto* object = dynamic_cast<GameObject*>(&target)) return &object->engine();
  return Engine::Current();
}

// Null for an object that is neither a component nor a game object; such a tween can be matched by
// its target alone.
const GameObject* OwnerOf(const Object& target) {
  if (const auto* component = dynamic_cast<const Component*>(&target)) return &component->gameObject();
  return dynamic_cast<const GameObject*>(&target);
}

TweenHandle StartOn(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                    float seconds) {
  Engine* engine = EngineOf(target);
  if (!engine) {
    std::fprintf(stderr, "zumbly: Tween on \"%s\": no engine is running; the tween was not started\n",
                 target.name().c_str());
    return {};
  }
  return engine->GetOrAddSystem<TweenSystem>().Start(target, std::move(get), std::move(set), to, seconds);
}

// Each step rereads the whole position and replaces one axis, so tweens on different axes can run
// together and changes made elsewhere to the other two survive.
TweenHandle MoveAlong(Transform& transform, int axis, float to, float seconds) {
  Transform* t = &transform;
  return StartOn(
      transform, [t, axis] { return t->position()[axis]; },
      [t, axis](float value) {
        Vector3 p = t->position();
        p[axis] = value;
        t->SetPosition(p);
      },
      to, seconds);
}
}  // namespace

// The input is clamped to 0..1 but the result is not: InBack gives about -0.088 at t = 0.5 and
// OutBack about 1.088. Callers must therefore interpolate without clamping, as Advance does.
float EaseValue(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  constexpr float back = 1.70158f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InBack:
      return t * t * ((back + 1) * t - back);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((back + 1) * u + back);
    }
    case Ease::InSine:
      return 1 - std::cos(t * Mathf::PI / 2);
    case Ease::OutSine:
      return std::sin(t * Mathf::PI / 2);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(t * Mathf::PI));
    case Ease::OutBounce:
      return OutBounce(t);
  }
  return t;
}

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock(); s && !s->over) s->onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto s = state_.lock(); s && !s->over) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto s = state_.lock(); s && !s->over) s->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  auto s = state_.lock();
  if (!s || s->over) return *this;
  // Written as a negated comparison so that NaN is refused along with negative values; the second
  // test refuses infinity.
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    s->engine->log().Error(
        fmt::format("Tween.SetDelay: {} is not a delay in seconds; the delay was ignored", seconds));
    return *this;
  }
  // A tween under way cannot be rewound, but a zero-second one that has jumped to its end and
  // still awaits its callback can.
  if (s->moved && !s->completionDue) {
    s->engine->log().Error(
        "Tween.SetDelay: the tween has already moved; set its delay right after starting it");
    return *this;
  }
  // Undoes the jump that Start made for a zero-second tween. Going from 2 to 5 with a delay of 1,
  // the value returns to 2 here and becomes 5 once the delay has passed.
  if (s->completionDue && s->targetAlive()) s->set(s->from);
  s->completionDue = false;
  s->moved = false;
  s->elapsed = 0;
  s->delayLeft = seconds;
  return *this;
}

// Without `complete` the value stays where it is and the callback is dropped. With it, the value
// jumps to the goal and the callback runs before Kill returns, unless the target is gone.
void TweenHandle::Kill(bool complete) {
  auto s = state_.lock();
  if (!s || s->over) return;
  s->over = true;
  if (!complete || !s->targetAlive()) return;
  s->set(s->to);
  if (auto callback = std::move(s->onComplete)) callback();
}

// True during a delay as well, and for a zero-second tween until its callback is due to run.
bool TweenHandle::isActive() const {
  auto s = state_.lock();
  return s && !s->over && s->targetAlive();
}

// ---------------------------------------------------------------- system

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() = default;

TweenHandle TweenSystem::Start(Object& target, std::function<float()> get, std::function<void(float)> set,
                               float to, float seconds) {
  if (!get || !set) {
    engine_.log().Error(fmt::format(
        "Tween on \"{}\": a getter and a setter are both needed; the tween was not started", target.name()));
    return {};
  }
  if (!(seconds >= 0) || !std::isfinite(seconds)) {
    engine_.log().Error(
        fmt::format("Tween on \"{}\": {} is not a duration in seconds; the tween was not started",
                    target.name(), seconds));
    return {};
  }
  auto s = std::make_shared<detail::TweenState>();
  s->engine = &engine_;
  s->target = &target;
  s->targetLife = target.life();
  s->owner = OwnerOf(target);
  s->get = std::move(get);
  s->set = std::move(set);
  s->to = to;
  s->duration = seconds;
  s->from = s->get();
  // The value jumps at once, but completion waits for the next Animate, so the caller can still
  // attach OnComplete or a delay to the returned handle.
  if (seconds == 0) {
    s->set(to);
    s->moved = true;
    s->completionDue = true;
  }
  tweens_.push_back(s);
  return TweenHandle(s);
}

void TweenSystem::Animate(double deltaTime, double unscaledDeltaTime) {
  // A snapshot: tweens started by a callback join from the next frame and cannot disturb the loop.
  const std::vector<std::shared_ptr<detail::TweenState>> snapshot = tweens_;
  for (const auto& s : snapshot) {
    // An earlier callback in this same pass may have killed this tween after the snapshot was
    // taken.
    if (s->over) continue;
    // An orphaned tween ends silently: neither its setter nor its completion callback runs.
    if (!s->targetAlive()) {
      s->over = true;
      continue;
    }
    if (s->completionDue || Advance(*s, s->unscaled ? unscaledDeltaTime : deltaTime)) Finish(*s);
  }
  std::erase_if(tweens_, [](const auto& s) { return s->over; });
}

bool TweenSystem::Advance(detail::TweenState& s, double step) {
  if (s.delayLeft > 0) {
    s.delayLeft -= step;
    if (s.delayLeft > kTimeSlack) return false;
    // Time left over from the delay counts towards the tween: with 0.010 s of delay left and a
    // step of 0.016 s, it starts 0.006 s in.
    step = std::max(0.0, -s.delayLeft);
    s.delayLeft = 0;
    // The value may have changed during the delay, so the start is read afresh to avoid a jump.
    s.from = s.get();
  }
  s.elapsed += step;
  s.moved = true;
  // The goal is set directly rather than interpolated, so the final value is exact whatever the
  // ease. A zero duration also ends here, before the division below.
  if (s.elapsed + kTimeSlack >= s.duration) {
    s.set(s.to);
    return true;
  }
  const float t = static_cast<float>(s.elapsed / s.duration);
  s.set(Mathf::LerpUnclamped(s.from, s.to, EaseValue(s.ease, t)));
  return false;
}

void TweenSystem::Finish(detail::TweenState& s) {
  // Over before the callback runs, so that the callback sees the tween as done and may restart it.
  s.over = true;
  if (auto callback = std::move(s.onComplete)) callback();
}

// Passing a game object also matches tweens on its components, through owner; passing a component
// matches just its own. The result counts the tweens matched, including one that an earlier
// callback in the loop has already ended.
int TweenSystem::KillTweensOf(const Object& target, bool complete) {
  // Gathered first: a completion callback run by a kill may start or kill tweens of its own.
  std::vector<std::shared_ptr<detail::TweenState>> matching;
  for (const auto& s : tweens_) {
    // A dead target is skipped before addresses are compared, since a new object may have been
    // given the same address.
    if (s->over || !s->targetAlive()) continue;
    if (s->target == &target || s->owner == &target) matching.push_back(s);
  }
  for (const auto& s : matching) TweenHandle(s).Kill(complete);
  return static_cast<int>(matching.size());
}

// Killed tweens stay in the list until the next Animate sweeps them out, so the size of the list
// would count too many.
int TweenSystem::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const auto& s) { return !s->over && s->targetAlive(); }));
}

// ---------------------------------------------------------------- entry points

TweenHandle Tween::FieldOfView(Camera& camera, float to, float seconds) {
  Camera* c = &camera;
  return StartOn(
      camera, [c] { return c->fieldOfView; }, [c](float value) { c->fieldOfView = value; }, to, seconds);
}

TweenHandle Tween::MoveX(Transform& transform, float to, float seconds) {
  return MoveAlong(transform, 0, to, seconds);
}
TweenHandle Tween::MoveY(Transform& transform, float to, float seconds) {
  return MoveAlong(transform, 1, to, seconds);
}
TweenHandle Tween::MoveZ(Transform& transform, float to, float seconds) {
  return MoveAlong(transform, 2, to, seconds);
}

// Starts from the x scale and writes it to all three axes: a scale of (1, 2, 3) becomes uniform at
// the first step.
TweenHandle Tween::Scale(Transform& transform, float to, float seconds) {
  Transform* t = &transform;
  return StartOn(
      transform, [t] { return t->localScale().x; },
      [t](float value) {
        t->SetLocalScale({value, value, value});
      },
      to, seconds);
}

TweenHandle Tween::Float(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                         float seconds) {
  return StartOn(target, std::move(get), std::move(set), to, seconds);
}

int Tween::KillTweensOf(Object& target, bool complete) {
  Engine* engine = EngineOf(target);
  if (!engine) return 0;
  // Looked up without creating it: if no tween system exists, there is nothing to kill.
  TweenSystem* system = engine->GetSystem<TweenSystem>();
  return system ? system->KillTweensOf(target, complete) : 0;
}

}  // namespace platform
