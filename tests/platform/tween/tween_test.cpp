// The tween service: timing and eases, zero durations, completion, delays, unscaled time, kills
// and destroyed targets.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_api.h"
#include "platform/render/camera.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A value that belongs to an object, as an image's opacity does.
class Dial : public Behaviour {
 public:
  float value = 0;
  int writes = 0;
  // The accessors capture a raw this, so they are valid only as long as the dial lives; passing
  // *this as the target ties the tween to the dial's lifetime. The start value comes from the
  // getter, not from the caller.
  TweenHandle To(float to, float seconds) {
    return Tween::Float(
        *this, [this] { return value; },
        [this](float v) {
          value = v;
          ++writes;
        },
        to, seconds);
  }
};

class Waits : public Behaviour {
 public:
  bool resumed = false;
  // The caller hands the returned Routine to StartCoroutine. The flag is set after the wait, so it
  // shows whether the awaited time has passed.
  Routine WaitThenMark(double seconds) {
    co_await WaitForSeconds{seconds};
    resumed = true;
  }
};

// A mover under a moved, turned and scaled parent, so that world and local values differ; a camera
// and a dial beside it.
struct Scene {
  // The harness owns the engine, and the raw pointers below lead to objects inside it, so they
  // must not be used once the Scene is gone.
  Harness harness;
  Transform* mover = nullptr;
  Camera* camera = nullptr;
  Dial* dial = nullptr;
  Dial* otherDial = nullptr;
  Scene() {
    // The builder captures this and fills the pointers, so a Scene has to stay at the address
    // where it was constructed.
    harness.RegisterScene(0, [this](Engine& engine) {
      GameObject& parent = engine.CreateGameObject("parent");
      parent.transform().SetPosition({1, 5, 2});
      parent.transform().SetEulerAngles({0, 90, 0});
      parent.transform().SetLocalScale({2, 2, 2});
      GameObject& child = engine.CreateGameObject("mover");
      child.transform().SetParent(&parent.transform(), false);
      // Under the parent's scale of 2 the local y of 1 becomes a world y of 5 + 2 * 1 = 7, so a
      // tween that mixed up the two spaces would miss its values.
      child.transform().SetLocalPosition({1, 1, 1});
      mover = &child.transform();
      GameObject& cam = engine.CreateGameObject("camera");
      camera = &cam.AddComponent<Camera>();
      dial = &engine.CreateGameObject("dial").AddComponent<Dial>();
      otherDial = &engine.CreateGameObject("other dial").AddComponent<Dial>();
    });
    // Loading runs the builder registered above; until then the pointers are null.
    harness.LoadScene(0);
  }
};

// One tween function paired with the reader of the property it drives. Both must use the same
// space: world position for the moves, local scale for Scale.
struct EntryPoint {
  std::string name;
  std::function<TweenHandle(Scene&, float to, float seconds)> start;
  std::function<float(Scene&)> read;
};

// The lambdas take the scene as an argument instead of capturing one, so the same table works on a
// new scene for each entry.
std::vector<EntryPoint> EntryPoints() {
  return {
      {"FieldOfView", [](Scene& s, float to, float sec) { return Tween::FieldOfView(*s.camera, to, sec); },
       [](Scene& s) { return s.camera->fieldOfView; }},
      {"MoveX", [](Scene& s, float to, float sec) { return Tween::MoveX(*s.mover, to, sec); },
       [](Scene& s) { return s.mover->position().x; }},
      {"MoveY", [](Scene& s, float to, float sec) { return Tween::MoveY(*s.mover, to, sec); },
       [](Scene& s) { return s.mover->position().y; }},
      {"MoveZ", [](Scene& s, float to, float sec) { return Tween::MoveZ(*s.mover, to, sec); },
       [](Scene& s) { return s.mover->position().z; }},
      {"Scale", [](Scene& s, float to, float sec) { return Tween::Scale(*s.mover, to, sec); },
       [](Scene& s) { return s.mover->localScale().x; }},
      {"Float", [](Scene& s, float to, float sec) { return s.dial->To(to, sec); },
       [](Scene& s) { return s.dial->value; }},
  };
}

TEST(TweenTiming, EachEntryPointStartsWhereItIsPassesHalfwayAndLandsExactlyOnItsEnd) {
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    // A new scene per entry keeps one tween's result from becoming the next one's start.
    Scene s;
    const float from = entry.read(s);
    // The end is relative because the starts differ: the dial runs from 0 to 8, the mover's height
    // from 7 to 15.
    const float to = from + 8.0f;
    int completions = 0;
    // Linear is set explicitly because the default ease would be at three quarters, not half,
    // after 30 steps.
    entry.start(s, to, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_FLOAT_EQ(entry.read(s), from);
    // A step is a sixtieth of a second, so 30 steps are half of the one-second tween and cover 4
    // of the 8 units.
    s.harness.Step(30);
    EXPECT_NEAR(entry.read(s), from + 4.0f, 1e-4);
    // Now 59 of 60 steps are done, about 7.87 of 8 units: an end that came one frame early would
    // show here.
    s.harness.Step(29);
    EXPECT_LT(entry.read(s), to);
    EXPECT_EQ(completions, 0);
    s.harness.Step(1);
    EXPECT_EQ(entry.read(s), to) << "the last step lands on the end value exactly";
    EXPECT_EQ(completions, 1);
    s.harness.Step(10);
    EXPECT_EQ(entry.read(s), to);
    EXPECT_EQ(completions, 1);
  }
}

TEST(TweenTiming, MovesFollowOneWorldAxisAndScaleIsLocal) {
  Scene s;
  const Vector3 start = s.mover->position();
  Tween::MoveX(*s.mover, start.x + 3, 0.5f);
  s.harness.StepSeconds(0.5);
  EXPECT_NEAR(s.mover->position().x, start.x + 3, 1e-4);
  // The parent is turned 90 degrees about y, so its local x axis lies along world z. Writing the
  // local x instead of the world x would show up as a change in z.
  EXPECT_NEAR(s.mover->position().y, start.y, 1e-4);
  EXPECT_NEAR(s.mover->position().z, start.z, 1e-4);

  Tween::Scale(*s.mover, 3, 0.5f);
  s.harness.StepSeconds(0.5);
  EXPECT_EQ(s.mover->localScale(), (Vector3{3, 3, 3}));
  // Local scale 3 times the parent's 2 gives 6 in the world.
  EXPECT_NEAR(s.mover->lossyScale().x, 6, 1e-5);
}

TEST(TweenTiming, TheDefaultEaseIsOutQuad) {
  Scene s;
  s.dial->To(1, 1);
  s.harness.Step(30);
  // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(s.dial->value, 0.75f, 1e-4) << "half-way through an OutQuad tween three quarters are done";
}

TEST(TweenEases, EveryEaseRunsFromZeroToOne) {
  // The list is kept by hand: a new ease is covered only once it is added here.
  const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InBack,   Ease::OutBack,   Ease::InSine,
                      Ease::OutSine,  Ease::InOutSine,  Ease::OutBounce};
  for (Ease ease : all) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(EaseValue(ease, 0), 0, 1e-6);
    EXPECT_NEAR(EaseValue(ease, 1), 1, 1e-6);
    EXPECT_NEAR(EaseValue(ease, -1), 0, 1e-6) << "t is clamped";
    EXPECT_NEAR(EaseValue(ease, 2), 1, 1e-6);
  }
  EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.5f), 0.5f, 1e-6);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f) << "OutBack overshoots before settling";
  EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
  // At half time OutCubic has reached 1 - 0.5^3 = 0.875, OutQuad 0.75.
  EXPECT_GT(EaseValue(Ease::OutCubic, 0.5f), EaseValue(Ease::OutQuad, 0.5f));
}

TEST(TweenZeroDuration, AppliesAtOnceAndCompletesInTheNextAnimatePhase) {
  Scene s;
  int completions = 0;
  // The callback is attached after the value has already been applied. It can still fire because
  // completion waits for the next step.
  TweenHandle handle = s.dial->To(5, 0).OnComplete([&] { ++completions; });
  EXPECT_EQ(s.dial->value, 5) << "applied inside the call";
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(handle.isActive());
  s.harness.Step();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(handle.isActive());
  s.harness.Step(3);
  EXPECT_EQ(completions, 1);
}

TEST(TweenCompletion, ACallbackCanStartTheNextTween) {
  Scene s;
  int legs = 0;
  s.dial->To(10, 0.5f).OnComplete([&] {
    ++legs;
    // This starts a tween on the same dial while the first one is still completing. Its start is
    // the 10 just reached, so 15 of its 30 frames later the dial is at 5.
    s.dial->To(0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++legs; });
  });
  s.harness.StepSeconds(0.5);
  EXPECT_EQ(s.dial->value, 10);
  EXPECT_EQ(legs, 1);
  s.harness.Step(15);  // the second leg starts moving in the frame after the first ended
  EXPECT_NEAR(s.dial->value, 5, 1e-4);
  s.harness.Step(15);
  EXPECT_EQ(s.dial->value, 0);
  EXPECT_EQ(legs, 2);
}

TEST(TweenCompletion, KillStopsWithoutTheCallbackAndKillCompleteJumpsToTheEnd) {
  Scene s;
  int completions = 0;
  TweenHandle stopped = s.dial->To(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  s.harness.Step(30);
  stopped.Kill();
  EXPECT_FALSE(stopped.isActive());
  // Enough steps to have finished the tween had it still been running; the value stays at the 5 it
  // had when killed.
  s.harness.Step(60);
  EXPECT_NEAR(s.dial->value, 5, 1e-4);
  EXPECT_EQ(completions, 0);

  TweenHandle finished = s.dial->To(-1, 1).OnComplete([&] { ++completions; });
  // No step has run since the tween started, so both the jump to -1 and the callback must happen
  // inside Kill itself.
  finished.Kill(true);
  EXPECT_EQ(s.dial->value, -1);
  EXPECT_EQ(completions, 1);
  s.harness.Step(60);
  EXPECT_EQ(completions, 1);
  finished.Kill(true);
  EXPECT_EQ(completions, 1) << "a finished tween cannot complete twice";
}

TEST(TweenDelay, WaitsThenStartsFromTheValueAtThatMoment) {
  Scene s;
  s.dial->To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  s.harness.Step(20);
  EXPECT_EQ(s.dial->value, 0);
  s.dial->value = 2;  // moved by someone else while the tween waits
  // Ten steps use up the rest of the 30-step delay and 30 cover half the tween: 2 + (10 - 2) / 2 =
  // 6. A start value captured at the call would give 5.
  s.harness.Step(10 + 30);
  EXPECT_NEAR(s.dial->value, 6, 1e-4) << "half-way from the value at the end of the delay";
  s.harness.Step(30);
  EXPECT_EQ(s.dial->value, 10);
}

TEST(TweenDelay, AZeroDurationTweenWithADelayWaitsToApply) {
  Scene s;
  s.dial->value = 1;
  int completions = 0;
  // The order matters: To writes the 0 at once, and SetDelay then has to put the 1 back.
  s.dial->To(0, 0).SetDelay(0.5f).OnComplete([&] { ++completions; });
  EXPECT_EQ(s.dial->value, 1) << "the end value is taken back until the delay ends";
  s.harness.Step(29);
  EXPECT_EQ(s.dial->value, 1);
  s.harness.Step(1);
  EXPECT_EQ(s.dial->value, 0);
  EXPECT_EQ(completions, 1);
}

TEST(TweenDelay, ADelayAfterTheTweenMovedIsRefused) {
  Scene s;
  TweenHandle handle = s.dial->To(10, 1).SetEase(Ease::Linear);
  s.harness.Step(6);
  handle.SetDelay(1);
  EXPECT_EQ(s.harness.Engine().log().Count("SetDelay"), 1u);
  // With the 6 steps before, this makes exactly 60, so the tween ends on its original schedule; an
  // accepted delay would leave it short of 10.
  s.harness.Step(54);
  EXPECT_EQ(s.dial->value, 10);
}

TEST(TweenUnscaled, MovesWhilePausedWhileScaledTimeStandsStill) {
  Scene s;
  Waits& waits = s.dial->gameObject().AddComponent<Waits>();
  s.harness.Step();
  // The wait of 0.1 seconds is far shorter than the 30 paused steps below, so only the stopped
  // time scale can keep it from resuming.
  waits.StartCoroutine(waits.WaitThenMark(0.1));
  s.harness.Engine().timeState().timeScale = 0;

  s.dial->To(1, 0.5f).SetUnscaled(true).SetEase(Ease::Linear);
  s.otherDial->To(1, 0.5f);
  s.harness.Step(15);
  EXPECT_NEAR(s.dial->value, 0.5f, 1e-4);
  s.harness.Step(15);
  EXPECT_EQ(s.dial->value, 1);
  EXPECT_EQ(s.otherDial->value, 0) << "a scaled tween stands still at timeScale 0";
  EXPECT_FALSE(waits.resumed) << "and so does WaitForSeconds";

  s.harness.Engine().timeState().timeScale = 1;
  // The full half second is needed, since the scaled tween made no progress during the pause.
  s.harness.StepSeconds(0.5);
  EXPECT_EQ(s.otherDial->value, 1);
  EXPECT_TRUE(waits.resumed);
}

TEST(TweenKill, KillTweensOfAGameObjectStopsItsComponentsTweensOnly) {
  Scene s;
  // A second Dial on the same object, so the object has three tweens on it: its transform's, the
  // dial's and this one's.
  Dial& sibling = s.dial->gameObject().AddComponent<Dial>();
  Tween::MoveY(s.dial->transform(), 4, 1);
  s.dial->To(4, 1);
  sibling.To(4, 1);
  s.otherDial->To(4, 1);
  s.harness.Step(30);
  const float frozenY = s.dial->transform().position().y;
  const float frozen = s.dial->value;

  EXPECT_EQ(Tween::KillTweensOf(s.dial->gameObject()), 3);
  s.harness.StepSeconds(1);
  EXPECT_EQ(s.dial->transform().position().y, frozenY);
  EXPECT_EQ(s.dial->value, frozen);
  // The sibling ran an identical tween for the same 30 steps, so the dial's frozen value serves
  // for both.
  EXPECT_EQ(sibling.value, frozen);
  EXPECT_EQ(s.otherDial->value, 4) << "another object's tween runs on";
  EXPECT_EQ(Tween::KillTweensOf(s.dial->gameObject()), 0);
}

TEST(TweenKill, KillTweensOfAComponentLeavesItsSiblings) {
  Scene s;
  Dial& sibling = s.dial->gameObject().AddComponent<Dial>();
  s.dial->To(4, 1);
  sibling.To(4, 1);
  // Given a component, the call matches that component's tweens and not others on its object. No
  // step has run yet, so the dial stays at 0.
  EXPECT_EQ(Tween::KillTweensOf(*s.dial), 1);
  s.harness.StepSeconds(1);
  EXPECT_EQ(s.dial->value, 0);
  EXPECT_EQ(sibling.value, 4);
}

TEST(TweenDestroyedTarget, StopsQuietlyWithoutCallbackOrWrites) {
  Scene s;
  int completions = 0;
  TweenHandle handle = s.dial->To(10, 0.5f).OnComplete([&] { ++completions; });
  // A zero-duration tween still in its delay, next to one already moving: destruction has to stop
  // both kinds. After the 10 steps below neither would have finished.
  TweenHandle delayed = s.otherDial->To(3, 0).SetDelay(1).OnComplete([&] { ++completions; });
  s.harness.Step(10);
  Destroy(s.dial->gameObject());
  Destroy(s.otherDial->gameObject());
  s.harness.Step();          // destroyed at the end of this frame
  s.harness.StepSeconds(1);  // the setters would write into freed memory if they were still called
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(handle.isActive());
  EXPECT_FALSE(delayed.isActive());
  // The service itself must have dropped the tweens; an inactive handle alone would not show that.
  EXPECT_EQ(s.harness.Engine().GetOrAddSystem<TweenSystem>().activeCount(), 0);
}

TEST(TweenMisuse, ABadDurationOrMissingAccessorIsLoggedAndStartsNothing) {
  Scene s;
  s.dial->value = 1;
  // A refused start still returns a handle, an inactive one, so callers can query it without a
  // special case.
  EXPECT_FALSE(s.dial->To(5, -1).isActive());
  EXPECT_FALSE(Tween::Float(
                   *s.dial, nullptr, [](float) {}, 5, 1)
                   .isActive());
  EXPECT_EQ(s.dial->value, 1);
  EXPECT_EQ(s.harness.Engine().log().Count("the tween was not started"), 2u);
  s.harness.StepSeconds(1);
  EXPECT_EQ(s.dial->value, 1);
}

TEST(TweenHandles, OutliveTheirEngine) {
  TweenHandle handle;
  {
    // The inner scope destroys the scene and its engine while the handle outside lives on.
    Scene s;
    handle = s.dial->To(1, 1);
    EXPECT_TRUE(handle.isActive());
  }
  EXPECT_FALSE(handle.isActive());
  // Every setter on a dead handle must do nothing and still return something to chain on, up to a
  // Kill that asks for completion.
  handle.SetEase(Ease::Linear).OnComplete([] {}).Kill(true);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
