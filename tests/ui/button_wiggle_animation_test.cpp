// The reward buttons' wiggle: the pop, the two pulses and the sweep of each pass, stopping, two
// loops side by side, and which parts move while the game's time is paused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/testing/harness.h"
#include "platform/ui/rect_transform.h"
#include "ui/button_wiggle_animation.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

constexpr float kPeak = 1.05f;

struct Sample {
  float scale;
  float shineX;
  bool shineShown;
};

// A panel holding one button with its shine stripe parked at the end of its sweep.
struct WiggleScene {
  Harness harness;
  GameObject* panel = nullptr;
  ButtonWiggleAnimation* wiggle = nullptr;
  RectTransform* shine = nullptr;

  explicit WiggleScene(bool isWigging = true, float loopDelay = 0) {
    harness.RegisterScene(1, [&](Engine& engine) {
      panel = &engine.CreateGameObject("Panel");
      panel->AddComponent<RectTransform>();
      GameObject& button = engine.CreateGameObject("Button");
      button.AddComponent<RectTransform>().SetSizeDelta({460, 160});
      button.transform().SetParent(&panel->transform(), false);
      GameObject& stripe = engine.CreateGameObject("Shine");
      shine = &stripe.AddComponent<RectTransform>();
      shine->SetSizeDelta({90, 200});
      shine->SetAnchoredPosition({260, 7});
      stripe.transform().SetParent(&button.transform(), false);
      stripe.SetActive(false);
      wiggle = &button.AddComponent<ButtonWiggleAnimation>();
      wiggle->shining = *shine;
      wiggle->isWigging = isWigging;
      wiggle->loopDelay = loopDelay;
    });
    harness.LoadScene(1);
    harness.Step();
  }

  float scale() const { return wiggle->transform().localScale().x; }
  Sample Now() const { return {scale(), shine->anchoredPosition().x, shine->gameObject().activeSelf()}; }

  std::vector<Sample> Run(float seconds) {
    std::vector<Sample> trace;
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      harness.Step();
      trace.push_back(Now());
    }
    return trace;
  }
};

// How many times the scale rises to the pulse's peak.
int Peaks(const std::vector<Sample>& trace) {
  int peaks = 0;
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const bool high = trace[i].scale > kPeak - 0.01f;
    const bool wasHigh = i > 0 && trace[i - 1].scale > kPeak - 0.01f;
    if (high && !wasHigh) ++peaks;
  }
  return peaks;
}

// How many sweeps began: each puts the shine back at the start, left of where it was.
int Sweeps(const std::vector<Sample>& trace, float before) {
  int sweeps = 0;
  float previous = before;
  for (const Sample& s : trace) {
    if (s.shineX < previous - 1) ++sweeps;
    previous = s.shineX;
  }
  return sweeps;
}

TEST(ButtonWiggle, PopsInFromNothingOverOneSecond) {
  WiggleScene scene;
  scene.wiggle->StartAnimation();
  EXPECT_TRUE(scene.wiggle->animationStarted);
  EXPECT_TRUE(scene.shine->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(scene.scale(), 0) << "the pop starts from nothing at once";

  const std::vector<Sample> grow = scene.Run(0.75f);
  for (std::size_t i = 1; i < grow.size(); ++i) EXPECT_GE(grow[i].scale, grow[i - 1].scale);
  EXPECT_NEAR(grow.back().scale, kPeak, 1e-3f);
  for (std::size_t i = 0; i + 1 < grow.size(); ++i) {
    EXPECT_FLOAT_EQ(grow[i].shineX, 260) << "the shine waits for the pop";
  }

  const std::vector<Sample> settle = scene.Run(0.35f);
  for (std::size_t i = 1; i < settle.size(); ++i) EXPECT_LE(settle[i].scale, settle[i - 1].scale);
  EXPECT_FLOAT_EQ(settle.back().scale, 1);
  EXPECT_EQ(Sweeps(settle, 260), 1) << "the first sweep follows the pop";
}

TEST(ButtonWiggle, EachPassPulsesTwiceThenSweeps) {
  struct Case {
    const char* name;
    bool isWigging;
    float loopDelay;
    int peaks;   // the pop included
    int sweeps;  // the intro's included
  };
  // Over 6 s: the intro's sweep at 0.75 s, then one pass every 2.5 s plus the loop delay, its two
  // pulses peaking 0.25 s and 0.75 s after its pause and its sweep 1 s after it.
  const Case cases[] = {
      {"wiggling", true, 0, 5, 3},
      {"shine only", false, 0, 0, 3},
      {"a second of extra pause", true, 1, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WiggleScene scene(c.isWigging, c.loopDelay);
    scene.wiggle->StartAnimation();
    const std::vector<Sample> trace = scene.Run(6.0f);
    EXPECT_EQ(Peaks(trace), c.peaks);
    EXPECT_EQ(Sweeps(trace, 260), c.sweeps);
    for (const Sample& s : trace) {
      EXPECT_GE(s.shineX, -260);
      EXPECT_LE(s.shineX, 260);
      EXPECT_TRUE(s.shineShown);
      if (!c.isWigging) {
        ASSERT_FLOAT_EQ(s.scale, 1) << "a shine-only button keeps its scale";
      }
    }
  }
}

TEST(ButtonWiggle, StopInThePauseLetsThatPassFinishHiddenThenEnds) {
  WiggleScene scene;
  scene.wiggle->StartAnimation();
  scene.Run(2.0f);  // in the pause before the first pass's pulses
  scene.wiggle->StopAnimation();
  EXPECT_FALSE(scene.wiggle->animationStarted);
  EXPECT_FALSE(scene.shine->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(scene.scale(), 1);

  const std::vector<Sample> rest = scene.Run(1.5f);
  EXPECT_EQ(Peaks(rest), 2) << "the pass under way still pulses";
  EXPECT_EQ(Sweeps(rest, 260), 1) << "and sweeps its hidden shine";
  const std::vector<Sample> after = scene.Run(6.0f);
  EXPECT_EQ(Peaks(after), 0);
  EXPECT_EQ(Sweeps(after, rest.back().shineX), 0);
  for (const Sample& s : after) {
    EXPECT_FLOAT_EQ(s.scale, 1);
    EXPECT_FALSE(s.shineShown);
  }
}

TEST(ButtonWiggle, TwoStartsRunTwoLoops) {
  WiggleScene scene;
  scene.wiggle->StartAnimation();
  const std::vector<Sample> first = scene.Run(1.0f);
  scene.wiggle->StartAnimation();
  const std::vector<Sample> both = scene.Run(5.0f);
  // One loop sweeps at 0.75, 3.25 and 5.75 s; the one started at 1 s adds 1.75 and 4.25 s.
  EXPECT_EQ(Sweeps(first, 260) + Sweeps(both, first.back().shineX), 5);
}

TEST(ButtonWiggle, NothingStartsOnAHiddenButtonAndHidingEndsTheLoopUntilShownAgain) {
  WiggleScene scene;
  scene.panel->SetActive(false);
  scene.wiggle->StartAnimation();
  scene.panel->SetActive(true);
  std::vector<Sample> trace = scene.Run(4.0f);
  for (const std::string& line : scene.harness.Log())
    EXPECT_EQ(line.find("StartCoroutine"), std::string::npos) << line;
  EXPECT_FALSE(scene.wiggle->animationStarted);
  EXPECT_EQ(Peaks(trace), 0);
  EXPECT_EQ(Sweeps(trace, 260), 0);

  scene.wiggle->StartAnimation();
  scene.Run(2.0f);
  scene.panel->SetActive(false);
  scene.Run(4.0f);
  scene.panel->SetActive(true);
  trace = scene.Run(6.0f);
  EXPECT_EQ(Peaks(trace), 5) << "shown again, the button wiggles from its pop on";

  scene.wiggle->StopAnimation();
  scene.Run(2.0f);
  scene.panel->SetActive(false);
  scene.panel->SetActive(true);
  trace = scene.Run(6.0f);
  EXPECT_EQ(Peaks(trace), 0) << "a stopped button stays still when shown again";
}

TEST(ButtonWiggle, TweensPlayWhileTheGameIsPausedButTheWaitsDoNot) {
  WiggleScene scene;
  Time::SetTimeScale(0);
  scene.wiggle->StartAnimation();
  const std::vector<Sample> paused = scene.Run(4.0f);
  EXPECT_EQ(Peaks(paused), 1) << "the pop plays on real time";
  EXPECT_FLOAT_EQ(paused.back().scale, 1);
  EXPECT_EQ(Sweeps(paused, 260), 0) << "the wait before the sweep stands still";

  Time::SetTimeScale(1);
  const std::vector<Sample> resumed = scene.Run(1.0f);
  EXPECT_EQ(Sweeps(resumed, 260), 1);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
