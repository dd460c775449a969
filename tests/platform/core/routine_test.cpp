// Timed routines and delayed calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Waiter is a component that records its own progress: passes counts how often routine bodies ran,
// resumedFrame notes when a wait ended, and log keeps the order of Update, resumed routines and
// delayed calls. Fixture puts one Waiter into a scene, steps a frame so that it has started, and
// clears the log. Tests then start routines or schedule calls, step a known number of frames and
// compare those records. The frame counts they expect rest on 60 steps to a second.
class Waiter : public Behaviour {
 public:
  std::vector<std::string> log;
  // Stays at -1 until a wait ends, which is how the tests recognise a routine that never resumed.
  std::int64_t resumedFrame = -1;
  // Shared by all routines of this Waiter, so two running routines add 2 per frame.
  int passes = 0;

  // Takes a factory, not a finished awaiter, so the wait is created inside the running routine.
  // passes reads 1 while it waits and 2 once it has resumed.
  Routine WaitThen(std::function<detail::WaitAwaiter()> makeWait) {
    ++passes;
    co_await makeWait();
    ++passes;
    resumedFrame = Time::frameCount();
    log.push_back("resumed");
  }
  // Has no end of its own: it adds one pass when started and one for each frame after that, until
  // something stops it.
  Routine Forever() {
    for (;;) {
      ++passes;
      co_await NextFrame{};
    }
  }
  void Update() override { log.push_back("Update"); }
  void Ping() { log.push_back("ping"); }
  void Pong() { log.push_back("pong"); }
};

struct Fixture {
  Harness harness;
  Waiter* waiter = nullptr;
  Fixture() {
    // The builder fills in waiter when the scene loads, so the pointer is set before the
    // constructor uses it below.
    harness.RegisterScene(0, [this](Engine& engine) { waiter = &engine.CreateGameObject("w").AddComponent<Waiter>(); });
    harness.LoadScene(0);
    harness.Step();  // started
    waiter->log.clear();
  }
};

TEST(Routines, TheFirstPassRunsInsideStartCoroutine) {
  Fixture f;
  // The operator is called by hand because the factory must return the awaiter type itself, the
  // one type shared by the different kinds of wait.
  f.waiter->StartCoroutine(f.waiter->WaitThen([] { return NextFrame{}.operator co_await(); }));
  EXPECT_EQ(f.waiter->passes, 1);
  f.harness.Step();
  EXPECT_EQ(f.waiter->passes, 2);
  EXPECT_EQ(f.waiter->log, (std::vector<std::string>{"Update", "resumed"})) << "waits resume after Update";
}

struct WaitCase {
  std::string name;
  std::function<detail::WaitAwaiter()> wait;
  double timeScale;
  // A negative value means the routine must not resume at all.
  std::int64_t framesUntilResume;  // counted from the frame the routine started in
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheFrameTheirWaitEnds) {
  const WaitCase& c = GetParam();
  Fixture f;
  f.harness.Engine().timeState().timeScale = c.timeScale;
  const std::int64_t startFrame = Time::frameCount();
  f.waiter->StartCoroutine(f.waiter->WaitThen(c.wait));
  // Well beyond the longest expected wait of 60 frames, so a late resume is still recorded with
  // its wrong frame and a paused wait has ample chance to end by mistake.
  f.harness.Step(200);
  if (c.framesUntilResume < 0) {
    EXPECT_EQ(f.waiter->resumedFrame, -1);
  } else {
    EXPECT_EQ(f.waiter->resumedFrame - startFrame, c.framesUntilResume);
  }
}

// At 60 frames a second, half a game second at scale 0.5 takes one real second, so 60 frames. Half
// a real second takes 30 frames even at scale 0, where game time stands still and a game-time wait
// cannot end.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaits,
    ::testing::Values(
        WaitCase{"NextFrame", [] { return NextFrame{}.operator co_await(); }, 1, 1},
        WaitCase{"ZeroSecondsStillWaitsAFrame", [] { return WaitForSeconds{0}.operator co_await(); }, 1, 1},
        WaitCase{"OneSecondAt60Hz", [] { return WaitForSeconds{1}.operator co_await(); }, 1, 60},
        WaitCase{"GameSecondsAtHalfSpeed", [] { return WaitForSeconds{0.5}.operator co_await(); }, 0.5, 60},
        WaitCase{"RealSecondsIgnoreTimeScale", [] { return WaitForSecondsRealtime{0.5}.operator co_await(); }, 0, 30},
        WaitCase{"GameSecondsNeverEndWhilePaused", [] { return WaitForSeconds{0.5}.operator co_await(); }, 0, -1}),
    [](const auto& info) { return info.param.name; });

TEST(Routines, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
  Fixture f;
  f.waiter->StartCoroutine(f.waiter->Forever());
  f.harness.Step(3);
  // One pass at the start plus one for each of 3 frames.
  EXPECT_EQ(f.waiter->passes, 4);
  f.waiter->SetEnabled(false);
  f.harness.Step(2);
  EXPECT_EQ(f.waiter->passes, 6);
  f.waiter->gameObject().SetActive(false);
  f.harness.Step(2);
  f.waiter->gameObject().SetActive(true);
  f.harness.Step(2);
  // Still 6 after reactivation: the routine was ended by the deactivation, not paused by it.
  EXPECT_EQ(f.waiter->passes, 6);
}

TEST(Routines, StopCoroutineStopsOnlyThatRoutine) {
  Fixture f;
  const RoutineId a = f.waiter->StartCoroutine(f.waiter->Forever());
  f.waiter->StartCoroutine(f.waiter->Forever());
  f.harness.Step();
  // Two routines give 2 passes on starting and 2 more in this frame. With one stopped, the next 3
  // frames add 3, making 7.
  EXPECT_EQ(f.waiter->passes, 4);
  f.waiter->StopCoroutine(a);
  f.harness.Step(3);
  EXPECT_EQ(f.waiter->passes, 7);
  f.waiter->StopAllCoroutines();
  f.harness.Step(3);
  EXPECT_EQ(f.waiter->passes, 7);
}

TEST(Routines, StartingOnAnInactiveObjectIsRefused) {
  Fixture f;
  f.waiter->gameObject().SetActive(false);
  EXPECT_FALSE(f.waiter->StartCoroutine(f.waiter->Forever()));
  // Calling Forever() creates the routine without entering its body, so a refused start leaves no
  // pass behind.
  EXPECT_EQ(f.waiter->passes, 0);
  EXPECT_TRUE(f.harness.Engine().log().Contains("inactive"));
}

TEST(Routines, ARoutineNeverOutlivesItsBehaviour) {
  Fixture f;
  f.waiter->StartCoroutine(f.waiter->Forever());
  Destroy(f.waiter->gameObject());
  f.harness.Step(5);  // resuming a freed routine would be caught by the sanitizers
  EXPECT_EQ(f.harness.Engine().Find("w"), nullptr);
}

TEST(DelayedCalls, RunInTheFrameTheirTimeIsReachedAndInScheduleOrder) {
  Fixture f;
  const std::int64_t start = Time::frameCount();
  // Pong is scheduled before Ping for the same time, so the expected order cannot come from the
  // order of declaration in Waiter.
  f.waiter->Invoke(&Waiter::Pong, 0.5);
  f.waiter->Invoke(&Waiter::Ping, 0.5);
  // 29 frames are about 0.483 seconds, just short of 0.5; the 30th frame reaches it.
  f.harness.Step(29);
  EXPECT_EQ(std::count(f.waiter->log.begin(), f.waiter->log.end(), "ping"), 0);
  EXPECT_TRUE(f.waiter->IsInvoking(&Waiter::Ping));
  f.waiter->log.clear();
  f.harness.Step();
  EXPECT_EQ(Time::frameCount() - start, 30);
  EXPECT_EQ(f.waiter->log, (std::vector<std::string>{"Update", "pong", "ping"}));
  EXPECT_FALSE(f.waiter->IsInvoking(&Waiter::Ping));
}

TEST(DelayedCalls, CancelRunWhileDisabledAndDieWithTheBehaviour) {
  Fixture f;
  f.waiter->Invoke(&Waiter::Ping, 0.1);
  f.waiter->Invoke(&Waiter::Pong, 0.1);
  // Cancelling by method leaves the other call alone, although both are due at the same time.
  f.waiter->CancelInvoke(&Waiter::Pong);
  f.waiter->SetEnabled(false);
  f.harness.StepSeconds(0.2);
  // No "Update" appears because the behaviour is disabled, yet the delayed call still arrives.
  EXPECT_EQ(f.waiter->log, (std::vector<std::string>{"ping"}));

  f.waiter->Invoke(&Waiter::Ping, 0.1);
  // Without an argument, pending calls are cancelled whatever their method.
  f.waiter->CancelInvoke();
  f.harness.StepSeconds(0.2);
  EXPECT_EQ(f.waiter->log.size(), 1u);

  f.waiter->Invoke(&Waiter::Ping, 0.1);
  Destroy(f.waiter->gameObject());
  f.harness.StepSeconds(0.2);  // a call into a freed behaviour would be caught by the sanitizers
  EXPECT_EQ(f.harness.Engine().Find("w"), nullptr);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
