// The frame: phase order, Start, fixed-step catch-up, phase snapshots.

#include <gtest/gtest.h>

#include <cmath>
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

// Points at the running fixture's entries, and is null outside a JournalTest, in which case Note
// drops its entry. The recorders below reach it as a global, so they need no link to the test that
// made them.
std::vector<std::string>* journal = nullptr;
void Note(std::string entry) {
  if (journal) journal->push_back(std::move(entry));
}

// Writes one entry per behaviour hook, and adds two kinds of deferred work, a coroutine and a
// delayed call, so that their places between the hooks show up in the journal too.
class PhaseRecorder : public Behaviour {
 public:
  void Start() override {
    Note("Start");
    StartCoroutine(EveryFrame());
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    // Asked for anew in each Update with no delay, so the call falls due in the same frame and
    // leaves one entry per frame.
    Invoke(&PhaseRecorder::Delayed, 0);
  }
  void LateUpdate() override { Note("LateUpdate"); }

 private:
  Routine EveryFrame() {
    for (;;) {
      // The wait comes before the note: the routine begun in Start writes nothing in that frame
      // and first shows up in the next one.
      co_await NextFrame{};
      Note("routine");
    }
  }
  void Delayed() { Note("delayed call"); }
};

// Writes the engine-side phases into the same journal as PhaseRecorder, so one list shows how
// system hooks and behaviour hooks interleave.
class SystemRecorder : public EngineSystem {
 public:
  void FixedStep(double) override { Note("physics step"); }
  void ReadInput() override { Note("input"); }
  void Animate(double, double) override { Note("animate"); }
  void Render() override { Note("render"); }
  void EndOfFrame() override { Note("end of frame"); }
};

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &entries; }
  // The entries die with the fixture, so the pointer is cleared before it can dangle.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> entries;
};

using FrameOrder = JournalTest;

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
  Harness harness;
  // With a fixed step of 0.02 s, the accumulated time is 0.025 s and then 0.05 s, which is 1 and
  // then 2 whole steps in total, so each of the two frames checked below runs exactly one.
  harness.SetFrameTime(0.025);  // one fixed step in each of the first frames
  harness.Engine().AddSystem(std::make_unique<SystemRecorder>());
  harness.RegisterScene(0, [](Engine& engine) { engine.CreateGameObject("recorder").AddComponent<PhaseRecorder>(); });
  harness.LoadScene(0);

  harness.Step();
  EXPECT_EQ(entries, (std::vector<std::string>{"Start", "FixedUpdate", "physics step", "input", "Update",
                                               "delayed call", "animate", "LateUpdate", "render", "end of frame"}));
  entries.clear();
  harness.Step();
  // Start is gone from the second frame, and the routine resumes between Update and the delayed
  // call.
  EXPECT_EQ(entries, (std::vector<std::string>{"FixedUpdate", "physics step", "input", "Update", "routine",
                                               "delayed call", "animate", "LateUpdate", "render", "end of frame"}));
}

// Turns its target on from inside Update, which makes the change land in the middle of a phase.
class EnablesOther : public Behaviour {
 public:
  Ref<Behaviour> other;
  void Update() override {
    if (other && !other->enabled()) other->SetEnabled(true);
  }
};

class CountsHooks : public Behaviour {
 public:
  int updates = 0;
  int lateUpdates = 0;
  int starts = 0;
  int fixedUpdates = 0;
  void Start() override { ++starts; }
  void FixedUpdate() override { ++fixedUpdates; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
};

TEST(FrameSnapshots, ABehaviourEnabledDuringAPhaseJoinsFromTheNextPhase) {
  Harness harness;
  CountsHooks* counted = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    GameObject& a = engine.CreateGameObject("a");
    auto& enabler = a.AddComponent<EnablesOther>();
    GameObject& b = engine.CreateGameObject("b");
    counted = &b.AddComponent<CountsHooks>();
    enabler.other = counted;
  });
  harness.LoadScene(0);
  harness.Step();  // both start
  ASSERT_EQ(counted->updates, 1);
  counted->SetEnabled(false);
  harness.Step();  // a enables b during Update: b skips this Update but joins LateUpdate
  EXPECT_EQ(counted->updates, 1);
  // One LateUpdate from each frame, while the Update count stayed at 1: the second frame took b in
  // only after its Update phase.
  EXPECT_EQ(counted->lateUpdates, 2);
}

TEST(FrameSnapshots, StartRunsOnceBeforeTheFirstUpdateEvenWhenEnabledLater) {
  Harness harness;
  CountsHooks* counted = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) {
    counted = &engine.CreateGameObject("b").AddComponent<CountsHooks>();
    // Disabled while the scene is still being built, before any frame could call Start.
    counted->SetEnabled(false);
  });
  harness.LoadScene(0);
  harness.Step(3);
  EXPECT_EQ(counted->starts, 0);
  EXPECT_EQ(counted->updates, 0);
  counted->SetEnabled(true);
  harness.Step();
  EXPECT_EQ(counted->starts, 1);
  EXPECT_EQ(counted->updates, 1);
  harness.Step(2);
  EXPECT_EQ(counted->starts, 1);
  EXPECT_EQ(counted->updates, 3);
}

TEST(FrameSnapshots, ABehaviourAddedDuringAFrameStartsAtTheNextFrame) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) { engine.CreateGameObject("host"); });
  harness.LoadScene(0);
  harness.Step();
  GameObject* host = harness.Engine().Find("host");
  auto& added = host->AddComponent<CountsHooks>();
  // Adding the component does not itself call Start; that waits for the next step.
  EXPECT_EQ(added.starts, 0);
  harness.Step();
  EXPECT_EQ(added.starts, 1);
  EXPECT_EQ(added.updates, 1);
}

// One frame length with the fixed steps expected of it. stepsPerFrame must not be longer than
// frames, or the comparison would run against padded zeros.
struct FixedStepCase {
  double frameSeconds;
  int frames;
  std::vector<int> stepsPerFrame;  // for the first frames
  int totalSteps;
};

class FixedStepCatchUp : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepCatchUp, StepsFollowAccumulatedTime) {
  const FixedStepCase& c = GetParam();
  Harness harness;
  harness.SetFrameTime(c.frameSeconds);
  CountsHooks* counted = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) { counted = &engine.CreateGameObject("c").AddComponent<CountsHooks>(); });
  harness.LoadScene(0);
  std::vector<int> perFrame;
  int before = 0;
  for (int i = 0; i < c.frames; ++i) {
    harness.Step();
    // The counter only grows, so the difference from the previous frame is this frame's own steps.
    perFrame.push_back(counted->fixedUpdates - before);
    before = counted->fixedUpdates;
  }
  // Cuts the record to the frames the case lists; the total covers the rest. At 60 Hz, 7 of 60
  // frames are compared one by one.
  perFrame.resize(c.stepsPerFrame.size());
  EXPECT_EQ(perFrame, c.stepsPerFrame);
  EXPECT_EQ(counted->fixedUpdates, c.totalSteps);
}

// A frame runs the whole 0.02 s steps that have newly fitted into the accumulated time, and the
// remainder carries over. At 0.05 s a frame the totals are 2, 5, 7 and 10, hence 2, 3, 2, 3. Two
// capped frames of 1/3 s reach 16 and then 33 steps, hence 16 and 17. The test names use rounded
// milliseconds, so 1/60 s becomes FramesOf17ms, and two cases must not round to the same number.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, FixedStepCatchUp,
    ::testing::Values(FixedStepCase{1.0 / 60.0, 60, {0, 1, 1, 1, 1, 1, 0}, 50},  // 60 Hz: five steps per six frames
                      FixedStepCase{0.02, 10, {1, 1, 1}, 10},                     // exactly one per frame
                      FixedStepCase{0.05, 4, {2, 3, 2, 3}, 10},                   // 2.5 steps per frame
                      FixedStepCase{1.0, 2, {16, 17}, 33}),                       // long frames are capped at 1/3 s
    [](const auto& info) { return "FramesOf" + std::to_string(std::lround(info.param.frameSeconds * 1000)) + "ms"; });

TEST(FixedStepCatchUp, TimeScaleZeroStopsFixedStepsAndGameTime) {
  Harness harness;
  CountsHooks* counted = nullptr;
  harness.RegisterScene(0, [&](Engine& engine) { counted = &engine.CreateGameObject("c").AddComponent<CountsHooks>(); });
  harness.LoadScene(0);
  harness.Step(6);
  const int steps = counted->fixedUpdates;
  const float time = Time::time();
  harness.Engine().timeState().timeScale = 0;
  harness.Step(30);
  EXPECT_EQ(counted->fixedUpdates, steps);
  EXPECT_FLOAT_EQ(Time::time(), time);
  // Update still runs in each frame at time scale zero: 6 frames before and 30 after. Unscaled
  // time counts the same 36 frames, giving 0.6 s.
  EXPECT_EQ(counted->updates, 36);
  EXPECT_NEAR(Time::unscaledTime(), 36.0 / 60.0, 1e-5);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
