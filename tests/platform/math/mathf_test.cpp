/*
 * Checks the scalar helpers: angles in degrees, interpolation, stepping, wrapping, rounding,
 * clamping and spring-like damping. Exact comparisons are used where a result must land on a given
 * value, and tolerances where rounding is expected. Many cases sit on the edges, such as half
 * turns, empty ranges, halves, infinities and zero time steps. The damping tests feed each result
 * into the next call together with a velocity that the call updates.
 */
#include "platform/math/mathf.h"

#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace platform {
namespace ZUMBLY_TEST_UNIT {

TEST(Mathf, DeltaAngleIsTheShortestSignedDifferenceInHalfOpenRange) {
  struct Case {
    float current, target, expected;
  };
  // Whole turns drop out, so -400 to 400 is 800 - 720 = 80. An exact half turn is reported as 180
  // from either side: 45 to -135 is a raw -180 but expects 180.
  const Case cases[] = {
      {0, 90, 90},   {0, 270, -90},  {350, 10, 20},  {10, 350, -20},  {0, 180, 180},
      {180, 0, 180}, {0, -180, 180}, {0, 540, 180},  {720, -30, -30}, {-400, 400, 80},
      {90, 90, 0},   {0, 179, 179},  {0, 181, -179}, {45, -135, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
    const float delta = Mathf::DeltaAngle(c.current, c.target);
    EXPECT_NEAR(delta, c.expected, 1e-4f);
    // The lower bound is strict and the upper one is not, which gives each direction exactly one
    // value.
    EXPECT_GT(delta, -180.0f);
    EXPECT_LE(delta, 180.0f);
  }
}

TEST(Mathf, LerpClampsItsFactorAndUnclampedDoesNot) {
  EXPECT_EQ(Mathf::Lerp(2, 6, 0.25f), 3.0f);
  EXPECT_EQ(Mathf::Lerp(2, 6, 1.5f), 6.0f);
  EXPECT_EQ(Mathf::Lerp(2, 6, -1), 2.0f);
  // Without the clamp the line simply continues: 2 + (6 - 2) * 1.5 = 8.
  EXPECT_EQ(Mathf::LerpUnclamped(2, 6, 1.5f), 8.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(2, 6, -1), -2.0f);
  // Ends are exact even where a + (b - a) * t would round away from b.
  EXPECT_EQ(Mathf::Lerp(1e8f, 1.0f, 1.0f), 1.0f);

  EXPECT_EQ(Mathf::InverseLerp(2, 6, 3), 0.25f);
  EXPECT_EQ(Mathf::InverseLerp(2, 6, 10), 1.0f);
  // A reversed range is allowed. Here (10 - 6) / (2 - 6) = -1, which is then clamped to 0.
  EXPECT_EQ(Mathf::InverseLerp(6, 2, 10), 0.0f);
  // An empty range yields 0 and not the NaN of 0 / 0.
  EXPECT_EQ(Mathf::InverseLerp(4, 4, 4), 0.0f);
}

TEST(Mathf, LerpAngleTakesTheShortWayRound) {
  // The midpoint may come out as 0 or 360, so it is compared as an angle and not as a number.
  EXPECT_NEAR(Mathf::DeltaAngle(0, Mathf::LerpAngle(350, 10, 0.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.25f), 355.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
  // The factor is clamped to 1 but the result is not wrapped, so 350 plus the short difference of
  // 20 gives 370.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);
}

TEST(Mathf, MoveTowardsStepsAndLandsExactly) {
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.9f, 10, 3), 10.0f);
  float value = 0.0f;
  int steps = 0;
  // The exact comparison ends the loop only if the last step returns the target itself. The values
  // go 0.3, 0.6, 0.9, 1.0, hence four steps; the limit of 100 keeps a failure from hanging the
  // run.
  while (value != 1.0f && steps < 100) {
    value = Mathf::MoveTowards(value, 1.0f, 0.3f);
    ++steps;
  }
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(steps, 4);

  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
  // The remaining 20 degrees fit within the step of 30, so the target is returned as given: 10,
  // not the equivalent 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(Mathf, RepeatAndPingPongWrapNegativeAndPositiveInputs) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat has a period of the length and PingPong one of twice the length. For t = 4 and length
  // 3, Repeat gives 4 - 3 = 1 while PingPong is on its way back at 6 - 4 = 2. At t = 3 Repeat has
  // restarted at 0 and PingPong is at its peak.
  const Case cases[] = {
      {0, 3, 0, 0},          {1, 3, 1, 1}, {4, 3, 1, 2}, {-1, 3, 2, 1},
      {7.5f, 3, 1.5f, 1.5f}, {6, 3, 0, 0}, {3, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t = " << c.t);
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f);
  }
  // A hair below zero wraps to the start of the cycle, never to the full length.
  EXPECT_LT(Mathf::Repeat(-1e-9f, 360), 360.0f);
  // A zero length gives 0 instead of a NaN from dividing by it.
  EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
}

TEST(Mathf, RoundingSendsHalvesToEvenAndSaturates) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // Halves go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. The
  // entry just above 2.5 is no longer a half and must give 3.
  const Case cases[] = {
      {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},       {3.5f, 4, 3, 4},
      {-0.5f, 0, -1, 0}, {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2},   {2.4f, 2, 2, 3},
      {2.6f, 3, 2, 3},   {-2.6f, -3, -3, -2}, {2.5000002f, 3, 2, 3}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value);
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    // Round may return -0.0 for -0.5; it still matches, since the two zeros compare equal.
    EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.round));
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
  }
  // Values beyond the int range stop at its ends and NaN becomes 0. A bare cast of such floats to
  // int is undefined behaviour in C++.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so it counts as positive too.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

TEST(Mathf, ClampPicksTheFloatOverloadForMixedArguments) {
  // A double with two ints must reach the float overload; as ints, 0.5 would be cut to 0.
  EXPECT_EQ(Mathf::Clamp(0.5, 0, 1), 0.5f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_EQ(Mathf::Clamp(-2.5f, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  // The magnitude of INT_MIN does not fit in an int, so the result stops at INT_MAX.
  EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
}

TEST(Mathf, ApproximatelyUsesARelativeTolerance) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The allowed gap grows with the values: 0.5 is accepted next to a million, while 1e-7 is
  // rejected next to zero below.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // Equal infinities need care, because their difference is NaN.
  EXPECT_TRUE(Mathf::Approximately(Mathf::Infinity, Mathf::Infinity));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-7f));
}

TEST(Mathf, SmoothStepEasesBetweenItsEnds) {
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 0), 2.0f);
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 1), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3.0f);
  // The curve starts and ends slowly, so it runs below the straight line early on and above it
  // near the end.
  EXPECT_LT(Mathf::SmoothStep(0, 1, 0.1f), 0.1f);
  EXPECT_GT(Mathf::SmoothStep(0, 1, 0.9f), 0.9f);
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 5), 4.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float from, to, velocity, smoothTime, deltaTime;
  };
  // Starting at rest and, where the undamped spring would carry past the goal, already moving fast
  // towards it; with short and with long steps.
  const Case cases[] = {{0, 10, 0, 0.3f, 1.0f / 60}, {5, -3, 0, 0.1f, 0.5f},   {0, 1, 0, 1.0f, 0.02f},
                        {0, 1, 100, 0.3f, 0.02f},    {4, -4, -60, 0.2f, 0.1f}, {-2, 2, 30, 0.05f, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.from << " -> " << c.to << " v " << c.velocity << " dt " << c.deltaTime);
    // Multiplying by the direction of travel lets the same two checks serve rising and falling
    // cases.
    const float direction = Mathf::Sign(c.to - c.from);
    float value = c.from;
    float velocity = c.velocity;
    float time = 0.0f;
    while (time < c.smoothTime * 20.0f) {
      // The velocity is both input and output, so the same variable must be kept for the whole
      // run. It starts as high as 100 here and has to settle near 0.
      const float next = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.deltaTime);
      // ASSERT stops at the first bad step, before its value is fed into later ones.
      ASSERT_GE((next - value) * direction, 0.0f) << "moved away at t = " << time;
      ASSERT_LE((next - c.to) * direction, 0.0f) << "overshot at t = " << time;
      value = next;
      time += c.deltaTime;
    }
    EXPECT_NEAR(value, c.to, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
  }
}

TEST(Mathf, SmoothDampHonoursMaxSpeedAndAZeroStep) {
  float velocity = 0.0f;
  float value = 0.0f;
  for (int i = 0; i < 100; ++i) {
    const float next = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 0.1f, 2.0f);
    // At speed 2 and a step of 0.1 the value may rise by at most 0.2 a call, so 100 calls cover
    // about 20 of the 100 units and the cap matters throughout.
    ASSERT_LE(next - value, 2.0f * 0.1f + 1e-5f);
    value = next;
  }
  EXPECT_GT(value, 0.0f);

  velocity = 1.5f;
  // No time passes, so the value stays put and the velocity must not be altered, for instance by a
  // division by the zero step.
  EXPECT_EQ(Mathf::SmoothDamp(4.0f, 8.0f, velocity, 0.3f, 0.0f), 4.0f);
  EXPECT_EQ(velocity, 1.5f);
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
