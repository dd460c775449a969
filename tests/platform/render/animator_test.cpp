// The animator: transitions by bool, trigger, float and exit time, any-state transitions,
// cross-fades, clip events, speed, what stops an animator, and parameters set by id.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_api.h"
#include "platform/render/animator.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Hears the clip events sent to its object, with the normalized time at which each arrived.
class EventLog : public Behaviour {
 public:
  struct Heard {
    std::string method;
    float at;
  };
  // Entries stand in the order the messages arrived, so a test can compare the whole sequence as
  // well as each time.
  std::vector<Heard> heard;
  std::string playOnHearing;  // "method:state": plays the state when the method arrives
  std::vector<std::string> methods() const {
    std::vector<std::string> m;
    for (const Heard& h : heard) m.push_back(h.method);
    return m;
  }
  // The time is recorded before any Play, so it belongs to the state whose event is being heard,
  // not to the state about to start. With "Switch:b", hearing "Switch" plays "b" from inside the
  // handler, while the animator is still sending events. An empty playOnHearing has no colon, so
  // the log then only listens.
  void OnMessage(std::string_view method) override {
    Animator* animator = GetComponent<Animator>();
    heard.push_back({std::string(method), animator->normalizedTime()});
    const auto colon = playOnHearing.find(':');
    if (colon != std::string::npos && method == playOnHearing.substr(0, colon)) {
      animator->Play(playOnHearing.substr(colon + 1));
    }
  }
};

// Shaped like the game's characters.
std::shared_ptr<const AnimatorController> Character() {
  // One transition a line reads as the state graph.
  // clang-format off
  return AnimatorControllerBuilder("character")
      .Bool("isMoving")
      .Bool("isFalling")
      .Trigger("jumpToAir")
      .Trigger("landToGround")
      .Trigger("kick")
      .Float("speed")
      .State("idle", 1.0f)
      .State("run", 0.5f)
      .State("jump", 0.5f, false)
      .State("fall", 0.8f)
      .State("kick", 0.6f, false)
      .State("sprint", 0.4f)
      .Transition("idle", "run").If("isMoving")
      .Transition("run", "idle").IfNot("isMoving")
      .Transition("run", "sprint").Greater("speed", 6)
      .Transition("sprint", "run").Less("speed", 5)
      .Transition("idle", "jump").If("jumpToAir")
      .Transition("jump", "fall").ExitTime(0.9f)
      .Transition("fall", "idle").If("landToGround")
      .FromAnyState("fall").If("isFalling")
      .FromAnyState("kick").If("kick")
      .Transition("kick", "idle").ExitTime(1)
      .Build();
  // clang-format on
}

// A loaded scene with one object, "hero", that carries the animator under test and its event log.
// The two pointers are borrowed: the objects belong to the harness's engine, so they are good only
// as long as the Scene itself. Each test makes its own Scene and starts from the controller's
// default state.
struct Scene {
  Harness harness;
  Animator* animator = nullptr;
  EventLog* events = nullptr;
  explicit Scene(std::shared_ptr<const AnimatorController> controller = Character()) {
    // LoadScene runs this builder before the constructor returns, which is why the tests can use
    // both pointers at once without stepping first.
    harness.RegisterScene(0, [&](Engine& engine) {
      GameObject& hero = engine.CreateGameObject("hero");
      animator = &hero.AddComponent<Animator>();
      animator->SetController(controller);
      events = &hero.AddComponent<EventLog>();
    });
    harness.LoadScene(0);
  }
  std::string state() const { return std::string(animator->currentStateName()); }
};

TEST(AnimatorTransitions, ABoolMovesBetweenStatesBothWays) {
  Scene s;
  EXPECT_EQ(s.state(), "idle") << "starts in the default state";
  s.harness.Step(10);
  EXPECT_EQ(s.state(), "idle");
  s.animator->SetBool("isMoving", true);
  s.harness.Step();
  EXPECT_EQ(s.state(), "run");
  // The step that takes a transition does not also advance the new state. Every frame count below
  // relies on this: n further steps put the new state at n frames, not n + 1.
  EXPECT_EQ(s.animator->normalizedTime(), 0) << "a new state starts at its beginning";
  // Thirty frames are 0.5 s, one whole pass of the looping run. Its end must not move the animator
  // on while isMoving holds.
  s.harness.Step(30);
  EXPECT_EQ(s.state(), "run");
  s.animator->SetBool("isMoving", false);
  s.harness.Step();
  EXPECT_EQ(s.state(), "idle");
}

TEST(AnimatorTransitions, AFloatIsComparedStrictly) {
  Scene s;
  s.animator->SetBool("isMoving", true);
  s.harness.Step();
  s.animator->SetFloat("speed", 6);
  s.harness.Step();
  EXPECT_EQ(s.state(), "run") << "6 is not greater than 6";
  s.animator->SetFloat("speed", 6.5f);
  s.harness.Step();
  EXPECT_EQ(s.state(), "sprint");
  EXPECT_EQ(s.animator->GetFloat("speed"), 6.5f);
  // isMoving is still true, so the run entered here has no reason to go on to idle. A speed from 5
  // to 6 would satisfy neither comparison and leave the animator where it is.
  s.animator->SetFloat("speed", 4);
  s.harness.Step();
  EXPECT_EQ(s.state(), "run");
}

TEST(AnimatorTransitions, ATriggerFiresOneTransitionAndIsConsumed) {
  Scene s;
  s.animator->SetTrigger("kick");
  EXPECT_TRUE(s.animator->GetBool("kick"));
  s.harness.Step();
  EXPECT_EQ(s.state(), "kick");
  EXPECT_FALSE(s.animator->GetBool("kick")) << "consumed by the transition";
  // The kick began at 0 on the step before, so 36 frames at 1/60 s bring it to 0.6 / 0.6 = 1, and
  // its exit time of 1 sends it to idle in the last of them.
  s.harness.Step(36);  // the kick's 0.6 s
  EXPECT_EQ(s.state(), "idle") << "a trigger does not fire a second kick";
  // Time for a leftover trigger to show itself: a kick can start from any state, so it would leave
  // idle in the first of these frames.
  s.harness.Step(30);
  EXPECT_EQ(s.state(), "idle");
}

TEST(AnimatorTransitions, ATriggerWaitsUntilATransitionTestsIt) {
  Scene s;
  s.animator->SetBool("isMoving", true);
  s.harness.Step();
  s.animator->SetTrigger("jumpToAir");  // only idle jumps
  s.harness.Step(20);
  EXPECT_EQ(s.state(), "run");
  EXPECT_TRUE(s.animator->GetBool("jumpToAir"));
  s.animator->SetBool("isMoving", false);
  // One step takes one transition. This one goes from run to idle although the trigger is already
  // set, and the jump needs a step of its own.
  s.harness.Step();
  EXPECT_EQ(s.state(), "idle");
  s.harness.Step();
  EXPECT_EQ(s.state(), "jump") << "the trigger set long ago fires once idle tests it";

  // The jump consumed the first trigger, so the reset is tried on a fresh one, set and taken back
  // before any step could test it.
  s.animator->Play("idle");
  s.animator->SetTrigger("jumpToAir");
  s.animator->ResetTrigger("jumpToAir");
  s.harness.Step();
  EXPECT_EQ(s.state(), "idle");
}

TEST(AnimatorTransitions, AnyStateTransitionsLeaveEveryStateButDoNotRestartTheirOwn) {
  for (const char* from : {"idle", "run", "jump", "kick"}) {
    SCOPED_TRACE(from);
    Scene s;
    s.animator->Play(from);
    s.harness.Step();
    s.animator->SetBool("isFalling", true);
    s.harness.Step();
    EXPECT_EQ(s.state(), "fall");
    // isFalling stays true all this time, so the any-state transition matches in every frame. Were
    // it allowed to enter the state it is already in, fall would be stuck near 0 instead of
    // reaching 0.2 s / 0.8 s = 0.25.
    s.harness.Step(12);
    EXPECT_NEAR(s.animator->normalizedTime(), 12 / 60.0 / 0.8, 1e-4) << "fall keeps playing, not restarted";
  }
}

TEST(AnimatorTransitions, AnExitTimeAloneFiresWhenReached) {
  Scene s;
  // Play enters the state at once and without a transition, so the very next step already advances
  // it. That is why 27 steps, not 28, reach 0.9.
  s.animator->Play("jump");
  s.harness.Step(26);  // 0.433 s of 0.5: normalized 0.867
  EXPECT_EQ(s.state(), "jump");
  s.harness.Step();  // 0.45 s: exactly 0.9
  EXPECT_EQ(s.state(), "fall");
}

// A looping state that may leave on a condition, but only once a pass has reached the exit time.
std::shared_ptr<const AnimatorController> LoopWithExit(float exitTime) {
  // One transition a line reads as the state graph.
  // clang-format off
  return AnimatorControllerBuilder("loop")
      .Bool("stop")
      .State("loop", 1.0f)
      .State("rest", 1.0f)
      .Transition("loop", "rest").If("stop").ExitTime(exitTime)
      .Build();
  // clang-format on
}

TEST(AnimatorTransitions, OnALoopTheExitTimeAppliesToEveryPass) {
  Scene s(LoopWithExit(0.75f));
  // The first pass went by its exit time at 0.75 while stop was still false. That crossing must
  // not be remembered: with stop set at 1.1, the next chance to leave is at 1.75, frame 105.
  s.harness.Step(66);  // 1.1: early in the second pass
  s.animator->SetBool("stop", true);
  s.harness.Step(38);  // 1.733
  EXPECT_EQ(s.state(), "loop") << "each pass waits for its exit time";
  s.harness.Step();  // 1.75
  EXPECT_EQ(s.state(), "rest");
}

TEST(AnimatorTransitions, ALongFrameThatStepsOverTheExitTimeStillLeaves) {
  Scene s(LoopWithExit(0.9f));
  s.animator->SetBool("stop", true);
  s.harness.SetFrameTime(0.25);  // 0.25, 0.5, 0.75, 1.0: never inside 0.9..1 at a frame's end
  s.harness.Step(3);
  EXPECT_EQ(s.state(), "loop");
  // This frame runs from 0.75 to 1.0 and so steps over 0.9, but it ends where the next pass
  // begins. Looking only at the position within the pass at the frame's end would miss the exit,
  // so the stretch covered by the frame has to count.
  s.harness.Step();
  EXPECT_EQ(s.state(), "rest");
}

TEST(AnimatorCrossFade, BothStatesAdvanceAndTheSourceEventsStop) {
  // One transition a line reads as the state graph.
  // clang-format off
  auto controller = AnimatorControllerBuilder("fade")
                        .Trigger("go")
                        .State("from", 1.0f)
                        .State("to", 2.0f)
                        .Event("from", 0.5f, "FromHalf")
                        .Event("to", 0.05f, "ToStart")
                        .Transition("from", "to").If("go").Duration(0.5f)
                        .Build();
  // clang-format on
  Scene s(controller);
  s.harness.Step(15);  // from at 0.25
  s.animator->SetTrigger("go");
  // This step brings the source to 16/60 and starts the fade, with the target at 0. The fade's
  // progress is counted from the steps after it.
  s.harness.Step();
  ASSERT_TRUE(s.animator->IsInTransition());
  s.harness.Step(15);
  EXPECT_TRUE(s.animator->IsInTransition());
  // Until the fade ends the source remains the current state and the target is the next one, so
  // code that asks for the current state during a fade still gets the old name.
  EXPECT_TRUE(s.animator->GetCurrentAnimatorStateInfo().IsName("from"));
  EXPECT_TRUE(s.animator->GetNextAnimatorStateInfo().IsName("to"));
  // Fifteen frames are 0.25 s: half of the 0.5 s fade. In that time the source, 1 s long, gains
  // 0.25, and the target, 2 s long, gains 0.125. Each state advances by its own length.
  EXPECT_NEAR(s.animator->transitionProgress(), 0.5f, 1e-4);
  EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo().normalizedTime, 16 / 60.0 + 0.25, 1e-4);
  EXPECT_NEAR(s.animator->GetNextAnimatorStateInfo().normalizedTime, 0.25f / 2, 1e-4);
  // Another 0.25 s completes the fade. The target becomes the current state and keeps the time it
  // gained while fading in, 0.5 s of 2, instead of starting over.
  s.harness.Step(15);
  EXPECT_FALSE(s.animator->IsInTransition());
  EXPECT_EQ(s.state(), "to");
  EXPECT_NEAR(s.animator->normalizedTime(), 0.5f / 2, 1e-4);
  EXPECT_FALSE(s.animator->GetNextAnimatorStateInfo().state);
  // ToStart is due at 0.05 of the target, 0.1 s into the fade, so a target's events fire while it
  // is still fading in. The source reached 0.5 in the same stretch and stayed silent.
  EXPECT_EQ(s.events->methods(), std::vector<std::string>{"ToStart"})
      << "the source passed its half-way event during the fade without firing it";
}

// Footsteps at a quarter and three quarters of each pass, and a cue at the very start.
std::shared_ptr<const AnimatorController> Steps(float length) {
  return AnimatorControllerBuilder("steps")
      .State("run", length)
      .State("once", length, false)
      .Event("run", 0.0f, "Cue")
      .Event("run", 0.25f, "Left")
      .Event("run", 0.75f, "Right")
      .Event("once", 1.0f, "End")
      .Build();
}

TEST(AnimatorEvents, FireOncePerLoopAtTheirTimeWhateverTheFrameTime) {
  struct Case {
    double frameTime;
    float length;
    int frames;  // exactly two passes; the last case takes both in one frame
  };
  // The number of passes is the same in each case: 120 / 60 s, 8 x 0.25 s over a length of 1, and
  // one frame of 0.25 s over a length of 0.125. In the last case a single frame has to deliver all
  // seven events, in order.
  for (const Case& c : {Case{1 / 60.0, 1.0f, 120}, Case{0.25, 1.0f, 8}, Case{0.25, 0.125f, 1}}) {
    SCOPED_TRACE(c.frameTime);
    Scene s(Steps(c.length));
    s.harness.SetFrameTime(c.frameTime);
    s.harness.Step(c.frames);
    EXPECT_EQ(s.events->methods(),
              (std::vector<std::string>{"Cue", "Left", "Right", "Cue", "Left", "Right", "Cue"}))
        << "the cue at 0 fires on entry and at the start of each pass, the last exactly at 2.0";
    for (const EventLog::Heard& h : s.events->heard) {
      // The share of a pass that one frame covers, which is the most an event may be late: 1/60,
      // 0.25 and 2 in the three cases.
      const double perFrame = c.frameTime / c.length;
      const double due = h.method == "Left" ? 0.25 : h.method == "Right" ? 0.75 : 0.0;
      const double intoPass = h.at - std::floor(h.at + 1e-6);
      EXPECT_GE(h.at + 1e-6, due) << h.method;
      // Lateness is measured around the loop. Adding 2 keeps the value positive before fmod: an
      // event due at 0.75 but heard at 0.1 of the next pass gives 0.1 - 0.75 + 2 = 1.35, so it is
      // 0.35 late. The small margins absorb float rounding.
      EXPECT_LT(std::fmod(intoPass - due + 2, 1.0), perFrame + 1e-6) << h.method << " heard late at " << h.at;
    }
  }
}

TEST(AnimatorEvents, AClipThatDoesNotLoopFiresItsEventsOnce) {
  Scene s(Steps(0.5f));
  s.animator->Play("once");
  // Two seconds are four lengths of the clip. Its event sits at the very end, 1.0, and must fire
  // when that is reached but not again as the time counts on.
  s.harness.StepSeconds(2);
  EXPECT_EQ(s.events->methods(), std::vector<std::string>{"End"});
  EXPECT_NEAR(s.animator->normalizedTime(), 4, 1e-3) << "counts on while it holds its last pose";
  // normalizedTime keeps growing to 4, while fraction() stays at the end of the clip. Code that
  // needs the position within the clip should read the fraction.
  EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo().fraction(), 1);
}

TEST(AnimatorEvents, AHandlerThatPlaysAnotherStateEndsTheOldStatesEvents) {
  auto controller = AnimatorControllerBuilder("switch")
                        .State("a", 1.0f)
                        .State("b", 1.0f)
                        .Event("a", 0.5f, "Switch")
                        .Event("a", 0.5f, "Late")
                        .Event("b", 0.0f, "InB")
                        .Build();
  Scene s(controller);
  // Both events of "a" are due at 0.5, reached in frame 30, and Switch was added first. Its
  // handler plays "b" while Late is still waiting in the same frame, and Late must then be dropped
  // because its state is gone.
  s.events->playOnHearing = "Switch:b";
  s.harness.Step(30);
  EXPECT_EQ(s.events->methods(), std::vector<std::string>{"Switch"});
  EXPECT_EQ(s.state(), "b");
  // The event at 0 of "b" waits for the next step; it was not sent in the frame in which the
  // handler entered the state.
  s.harness.Step();
  EXPECT_EQ(s.events->methods(), (std::vector<std::string>{"Switch", "InB"}));
}

TEST(AnimatorSpeed, AnimatorAndStateSpeedsScaleTimeAndExitTimes) {
  // One transition a line reads as the state graph.
  // clang-format off
  auto controller = AnimatorControllerBuilder("speeds")
                        .State("slow", 1.0f, true, 0.5f)
                        .State("plain", 1.0f, false)
                        .State("after", 1.0f)
                        .Transition("plain", "after").ExitTime(0.9f)
                        .Build();
  // clang-format on
  struct Case {
    const char* state;
    float animatorSpeed;
    // The two speeds multiply: "slow" has a speed of 0.5, so with the animator at 3 it reaches 0.3
    // x 3 x 0.5 = 0.45. The "plain" cases end at 0.6 at most, short of the 0.9 at which that state
    // would be left.
    double expected;  // after 0.3 s
  };
  for (const Case& c :
       {Case{"plain", 1, 0.3}, Case{"plain", 2, 0.6}, Case{"slow", 1, 0.15}, Case{"slow", 3, 0.45}}) {
    SCOPED_TRACE(std::string(c.state) + " x" + std::to_string(c.animatorSpeed));
    Scene s(controller);
    s.animator->speed = c.animatorSpeed;
    s.animator->Play(c.state);
    s.harness.Step(18);
    EXPECT_NEAR(s.animator->normalizedTime(), c.expected, 1e-4);
  }
  Scene s(controller);
  s.animator->speed = 2;
  s.animator->Play("plain");
  // Exit times are compared in normalized time, so speed brings them nearer: at speed 1 this
  // transition would need 54 frames.
  s.harness.Step(27);  // 0.45 s at double speed: 0.9
  EXPECT_EQ(s.state(), "after");
}

TEST(AnimatorActivity, ADisabledAnimatorOrInactiveObjectStandsStill) {
  Scene s;
  s.harness.Step(6);
  const float at = s.animator->normalizedTime();
  s.animator->SetEnabled(false);
  s.harness.Step(30);
  EXPECT_EQ(s.animator->normalizedTime(), at);
  // The component is enabled again before its object is deactivated, so that the second pause is
  // due to the object alone.
  s.animator->SetEnabled(true);
  s.animator->gameObject().SetActive(false);
  s.harness.Step(30);
  EXPECT_EQ(s.animator->normalizedTime(), at);
  s.animator->gameObject().SetActive(true);
  // Six frames are 0.1 s of the 1 s idle. Neither the pauses' 60 frames nor a restart may show in
  // the result.
  s.harness.Step(6);
  EXPECT_NEAR(s.animator->normalizedTime(), at + 0.1f, 1e-5) << "carries on from where it stopped";
}

TEST(AnimatorMisuse, UnknownNamesAreLoggedOncePerName) {
  Scene s;
  for (int i = 0; i < 3; ++i) s.animator->SetBool("isFlying", true);
  // Another setter with the same unknown name. The single log line expected below covers the name,
  // whichever calls used it, so a mistake repeated every frame does not flood the log.
  s.animator->SetFloat("isFlying", 1);
  EXPECT_FALSE(s.animator->GetBool("isFlying"));
  // The parameter exists but is of another kind. The call is refused and not converted: the
  // trigger stays unset, and isMoving below is not made true by SetTrigger.
  s.animator->SetBool("kick", true);
  s.animator->SetTrigger("isMoving");
  s.animator->Play("swim");
  s.animator->Play("swim");
  const Log& log = s.harness.Engine().log();
  EXPECT_EQ(log.Count("\"isFlying\""), 1u);
  EXPECT_EQ(log.Count("\"kick\" is a trigger parameter"), 1u);
  EXPECT_EQ(log.Count("\"isMoving\" is a bool parameter"), 1u);
  EXPECT_EQ(log.Count("no state \"swim\""), 1u);
  EXPECT_FALSE(s.animator->GetBool("kick"));
  EXPECT_EQ(s.state(), "idle");
}

TEST(AnimatorParameterIds, DriveTheSameTransitionsAsNames) {
  Scene s;
  Animator& a = *s.animator;
  const int moving = a.ParameterId("isMoving");
  const int speed = a.ParameterId("speed");
  const int kick = a.ParameterId("kick");
  a.SetBool(moving, true);
  s.harness.Step();
  EXPECT_EQ(s.state(), "run");
  EXPECT_TRUE(a.GetBool(moving));
  a.SetFloat(speed, 6.5f);
  s.harness.Step();
  EXPECT_EQ(s.state(), "sprint");
  EXPECT_EQ(a.GetFloat(speed), 6.5f);
  a.SetFloat(speed, 4);
  a.SetBool(moving, false);
  // Two steps, because each takes one transition: sprint to run as 4 is less than 5, then run to
  // idle as isMoving is false.
  s.harness.Step(2);
  EXPECT_EQ(s.state(), "idle");
  a.SetTrigger(kick);
  // Set by id and read by name: both reach the same value.
  EXPECT_TRUE(a.GetBool("kick"));
  a.ResetTrigger(kick);
  s.harness.Step();
  EXPECT_EQ(s.state(), "idle") << "a reset trigger fires nothing";
  a.SetTrigger(kick);
  s.harness.Step();
  EXPECT_EQ(s.state(), "kick");
  EXPECT_FALSE(a.GetBool(kick)) << "consumed by the transition";
  // Correct use by id leaves no log line, so the counts in the misuse tests stem from the misuse.
  EXPECT_EQ(s.harness.Engine().log().Count("Animator"), 0u);
}

TEST(AnimatorParameterIds, MisuseIsLoggedOnceAndChangesNothing) {
  struct Case {
    const char* label;
    // A plain function pointer is enough because none of the lambdas captures anything; the
    // animator comes in as the argument.
    void (*call)(Animator&);
    const char* logged;
  };
  const Case cases[] = {
      {"unknown name", [](Animator& a) { a.SetBool(a.ParameterId("isFlying"), true); },
       "no parameter \"isFlying\""},
      {"bool id on a trigger", [](Animator& a) { a.SetBool(a.ParameterId("kick"), true); },
       "\"kick\" is a trigger parameter"},
      {"trigger id on a bool", [](Animator& a) { a.SetTrigger(a.ParameterId("isMoving")); },
       "\"isMoving\" is a bool parameter"},
      {"float id on a bool", [](Animator& a) { a.SetFloat(a.ParameterId("isFalling"), 1); },
       "\"isFalling\" is a bool parameter"},
      {"minus one", [](Animator& a) { a.SetTrigger(-1); }, "-1 is not a parameter id"},
      {"never given out", [](Animator& a) { a.SetBool(1 << 30, true); }, "1073741824 is not a parameter id"},
  };
  for (const Case& c : cases) {
    Scene s;
    for (int i = 0; i < 3; ++i) c.call(*s.animator);
    // A refused call could still have changed a parameter unseen, so the transitions get frames in
    // which to act on it before the state and the parameters are checked.
    s.harness.Step(40);
    EXPECT_EQ(s.state(), "idle") << c.label;
    for (const char* name : {"isMoving", "isFalling", "jumpToAir", "landToGround", "kick"}) {
      EXPECT_FALSE(s.animator->GetBool(name)) << c.label << ": " << name;
    }
    EXPECT_EQ(s.harness.Engine().log().Count(c.logged), 1u) << c.label;
  }
  Scene s;
  // Without a controller there are no parameters to look up. ParameterId then answers -1, which
  // the setters refuse as "not a parameter id", as the "minus one" case shows.
  s.animator->SetController(nullptr);
  EXPECT_EQ(s.animator->ParameterId("isMoving"), -1);
  EXPECT_EQ(s.harness.Engine().log().Count("no parameter \"isMoving\" (no controller)"), 1u);
}

TEST(AnimatorParameterIds, AnIdStandsForItsNameAcrossAChangeOfController) {
  Scene s;
  Animator& a = *s.animator;
  // Taken under the first controller, where isMoving is the first parameter. In the next one it is
  // the fourth and isFalling is first, so an id that was merely a position would now set
  // isFalling.
  const int moving = a.ParameterId("isMoving");
  // The same names in another order: the slots move, the ids do not.
  // clang-format off
  a.SetController(AnimatorControllerBuilder("reordered")
                      .Bool("isFalling").Float("speed").Trigger("kick").Bool("isMoving")
                      .State("idle", 1).State("run", 1)
                      .Transition("idle", "run").If("isMoving")
                      .Build());
  // clang-format on
  EXPECT_EQ(a.ParameterId("isMoving"), moving);
  a.SetBool(moving, true);
  EXPECT_TRUE(a.GetBool("isMoving"));
  EXPECT_FALSE(a.GetBool("isFalling")) << "the slot isMoving had before";
  s.harness.Step();
  EXPECT_EQ(s.state(), "run");

  // A controller without the parameter ignores the id, with one log line.
  a.SetController(
      AnimatorControllerBuilder("still").Bool("isFalling").Bool("isSitting").State("idle", 1).Build());
  for (int i = 0; i < 3; ++i) a.SetBool(moving, true);
  EXPECT_FALSE(a.GetBool(moving));
  // These two fill the places where a misdirected write would land. Both must stay false, because
  // an id whose name is missing may not fall through to another parameter.
  EXPECT_FALSE(a.GetBool("isFalling"));
  EXPECT_FALSE(a.GetBool("isSitting"));
  EXPECT_EQ(s.harness.Engine().log().Count("SetBool on \"hero\": no parameter \"isMoving\""), 1u);
}

TEST(AnimatorMisuse, AControllerWithMistakesKeepsItsSoundParts) {
  // Made before the controller is built, because the builder's complaints are read from this
  // harness's log.
  Harness harness;
  // One transition a line reads as the state graph.
  // clang-format off
  auto controller = AnimatorControllerBuilder("faulty")
                        .Bool("b")
                        .Float("f")
                        .State("a", 1.0f)
                        .State("c", 0)
                        .Event("nowhere", 0.5f, "Lost")
                        .Transition("a", "missing").If("b")
                        .Transition("a", "c").Greater("b", 1)
                        .Transition("a", "c").IfNot("f")
                        .Transition("a", "c")
                        .Transition("a", "c").If("b")
                        .Build();
  // clang-format on
  const Log& log = harness.Engine().log();
  // One line for each mistake: the length of 0, the event on an unknown state, the transition to
  // an unknown state, Greater on a bool, IfNot on a float, and the transition with neither
  // condition nor exit time.
  EXPECT_EQ(log.Count("AnimatorController \"faulty\""), 6u);
  EXPECT_TRUE(log.Contains("state \"c\" has length 0"));
  // Only the last transition, from "a" to "c" on the bool "b", is sound. A faulty one is dropped
  // whole, since keeping it without its bad condition would let it fire freely.
  ASSERT_EQ(controller->transitions().size(), 1u);
  // A state with a bad length is kept, with a length of 1 in place of 0, so transitions that name
  // it still hold and normalized time has no division by zero.
  EXPECT_EQ(controller->states()[1].length, 1);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
