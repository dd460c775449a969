/*
 * Checks stepping, interpolation and length limits for 2D vectors. Results that must reach an end
 * value or come back unchanged are compared with ==, and those that go through a square root or a
 * division use a tolerance.
 */
#include "platform/math/vector2.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace platform {
namespace ZUMBLY_TEST_UNIT {

using testing_math::Near;

TEST(Vector2, MoveTowardsStepsByTheLimitAndLandsExactly) {
  const Vector2 start{0, 0};
  const Vector2 target{3, 4};
  // The target is 5 away, so one unit of travel is (3, 4) / 5 = (0.6, 0.8).
  EXPECT_TRUE(Near(Vector2::MoveTowards(start, target, 1.0f), {0.6f, 0.8f}));
  EXPECT_EQ(Vector2::MoveTowards(start, target, 5.0f), target);
  // About 0.14 remains, less than the step, so the target itself is returned.
  EXPECT_EQ(Vector2::MoveTowards({2.9f, 3.9f}, target, 0.5f), target);
}

TEST(Vector2, LerpClampsAndLerpUnclampedExtrapolates) {
  const Vector2 a{1, 1};
  const Vector2 b{3, -1};
  EXPECT_EQ(Vector2::Lerp(a, b, 0.5f), Vector2(2, 0));
  EXPECT_EQ(Vector2::Lerp(a, b, 3.0f), b);
  EXPECT_EQ(Vector2::Lerp(a, b, -3.0f), a);
  // At t = 2 the offset (2, -2) is applied twice, giving (1 + 4, 1 - 4).
  EXPECT_EQ(Vector2::LerpUnclamped(a, b, 2.0f), Vector2(5, -3));
}

TEST(Vector2, NormalizedAndClampMagnitudeKeepDirection) {
  EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
  EXPECT_TRUE(Near(Vector2(0, -2).normalized(), {0, -1}));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude({6, 8}, 5.0f), {3, 4}));
  // The length of 0.5 is under the limit, so the vector is left alone.
  EXPECT_EQ(Vector2::ClampMagnitude({0.3f, 0.4f}, 1.0f), Vector2(0.3f, 0.4f));
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
