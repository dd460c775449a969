/*
 * Checks 3D vector math in a world where right, up and forward are +X, +Y and +Z: products,
 * angles, stepping, interpolation, projection and damping. Signed angles are checked against
 * quaternion rotations, so the two types must agree on which way is positive. Zero vectors and
 * axes that are not of unit length are valid input with defined results. The damping tests loop
 * over frames and carry both position and velocity from one call to the next.
 */
#include "platform/math/vector3.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"
#include "platform/math/quaternion.h"

namespace platform {
namespace ZUMBLY_TEST_UNIT {

using testing_math::Near;

TEST(Vector3, CrossFollowsTheWorldAxes) {
  // Right, up and forward follow each other in a cycle; swapping the two operands flips the sign,
  // as in the last check.
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector3, AngleIsUnsignedBetweenZeroAnd180) {
  struct Case {
    Vector3 from, to;
    float expected;
  };
  // Length has no effect, as the row with forward times 5 shows, and a zero vector gives 0 instead
  // of NaN. The 1e-4 radian row, about 0.0057 degrees, would read as 0 if the angle came from the
  // arccosine of a float dot product.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right(), 90},
      {Vector3::right(), Vector3::forward(), 90},
      {Vector3::forward(), Vector3::left(), 90},
      {Vector3::forward(), Vector3::back(), 180},
      {Vector3::forward(), Vector3::forward() * 5.0f, 0},
      {{1, 1, 0}, {3, 0, 0}, 45},
      {{1, 0, 0}, {-1, -1, 0}, 135},
      {{1, 0, 0}, {1, 1e-4f, 0}, 1e-4f * Mathf::Rad2Deg},
      {Vector3::zero(), Vector3::up(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    const float angle = Vector3::Angle(c.from, c.to);
    EXPECT_NEAR(angle, c.expected, 1e-4f);
    EXPECT_GE(angle, 0.0f);
    EXPECT_LE(angle, 180.0f);
  }
}

TEST(Vector3, SignedAngleIsPositiveForATurnToTheRightAboutUp) {
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-4f);
  // Turning the axis around flips the sign of the same turn.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::down(), Vector3::right()), 90.0f, 1e-4f);

  // Rotating by the signed angle about the axis carries from onto to, whatever the quadrant.
  const Vector3 from = Vector3{1, 0, 2}.normalized();
  for (const Vector3 to : {Vector3{-3, 0, 1}, Vector3{-1, 0, -4}, Vector3{2, 0, -1}, Vector3{0.5f, 0, 3}}) {
    SCOPED_TRACE(::testing::Message() << "to " << to);
    const float angle = Vector3::SignedAngle(from, to, Vector3::up());
    // The targets have different lengths and a rotation keeps length, so both sides are compared
    // as unit vectors.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(angle, Vector3::up()) * from, to.normalized(), 1e-5f));
  }
}

TEST(Vector3, MoveTowardsStepsByTheLimitAndLandsExactly) {
  const Vector3 start{1, 2, 3};
  const Vector3 target{4, 6, 3};
  const Vector3 step = Vector3::MoveTowards(start, target, 1.0f);
  // The offset is (3, 4, 0) with length 5, so one unit of travel adds (0.6, 0.8, 0).
  EXPECT_TRUE(Near(step, {1.6f, 2.8f, 3.0f}));

  EXPECT_EQ(Vector3::MoveTowards(start, target, 5.0f), target);
  EXPECT_EQ(Vector3::MoveTowards(start, target, 100.0f), target);
  // Both the distance and the step are zero here, which must not lead to a division by zero.
  EXPECT_EQ(Vector3::MoveTowards(target, target, 0.0f), target);

  Vector3 current = start;
  int steps = 0;
  // The distance is 5 and 5 / 0.7 is about 7.1, so seven full steps and a short last one make
  // eight.
  while (current != target && steps < 100) {
    current = Vector3::MoveTowards(current, target, 0.7f);
    ++steps;
  }
  EXPECT_EQ(current, target);
  EXPECT_EQ(steps, 8);
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
  const Vector3 a{0, 2, -4};
  const Vector3 b{10, 4, 4};
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, 3, 0));
  EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, 6, 12));
  // At t = -1 the offset (10, 2, 8) is subtracted once from the start.
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, -1.0f), Vector3(-10, 0, -12));
}

TEST(Vector3, NormalizedKeepsZeroAsZero) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  // A vector this short is treated as zero; it is not blown up to a unit vector made of rounding
  // noise.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
  EXPECT_NEAR(Vector3(3, -4, 12).normalized().magnitude(), 1.0f, 1e-6f);
  EXPECT_TRUE(Near(Vector3(0, 0, -7).normalized(), Vector3::back()));
  Vector3 v{0, 5, 0};
  // Normalize changes the vector in place, whereas normalized() returns a new one.
  v.Normalize();
  EXPECT_EQ(v, Vector3::up());
}

TEST(Vector3, ProjectionsAndReflection) {
  // The axis has length 2, so its squared length must be divided out: 8 / 4 * (0, 2, 0) = (0, 4,
  // 0).
  EXPECT_TRUE(Near(Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
  // Projecting onto a zero axis would divide by zero; the result is defined as zero.
  EXPECT_EQ(Vector3::Project({3, 4, 5}, Vector3::zero()), Vector3::zero());
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
  // A normal of length 3 must reflect exactly like a unit one.
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, {0, 3, 0}), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector3::Reflect({0, 0, 2}, Vector3::back()), {0, 0, -2}));
}

TEST(Vector3, ClampMagnitudeShortensOnlyLongVectors) {
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5.0f), {0, 3, 4}));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, 5.0f), Vector3(0, 3, 0));
  // A negative limit acts like 0 and does not turn the vector around.
  EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 0}, -1.0f), Vector3::zero());
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    Vector3 from, to;
    float speed, smoothTime, deltaTime;
  };
  // At rest, or already moving along the path fast enough that an undamped step would overshoot.
  const Case cases[] = {
      {{0, 0, 0}, {10, -5, 2}, 0, 0.3f, 1.0f / 60}, {{3, 3, 3}, {-1, 0, 2}, 0, 0.1f, 0.4f},
      {{0, 1, 0}, {0, 1, 8}, 0, 0.5f, 0.05f},       {{0, 1, 0}, {0, 1, 1}, 80, 0.3f, 0.02f},
      {{2, 0, -2}, {-2, 0, 2}, 50, 0.2f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.from << " -> " << c.to << " speed " << c.speed << " dt " << c.deltaTime);
    const Vector3 path = c.to - c.from;
    Vector3 current = c.from;
    // The start velocity points along the path, which is what allows the straight-line check in
    // the loop.
    Vector3 velocity = path.normalized() * c.speed;
    for (float time = 0; time < c.smoothTime * 20.0f; time += c.deltaTime) {
      // The call updates the velocity as well as returning the position, so it has to live outside
      // the loop.
      const Vector3 next = Vector3::SmoothDamp(current, c.to, velocity, c.smoothTime, c.deltaTime);
      // Starting still or along the path, the motion stays on the straight line and never passes
      // the target.
      ASSERT_GE(Vector3::Dot(next - current, path), 0.0f) << "moved away at t = " << time;
      ASSERT_LE(Vector3::Dot(next - c.to, path), 0.0f) << "overshot at t = " << time;
      // The cross product's length is the distance from the line times the length of the path, so
      // this bound is tighter on position for longer paths.
      ASSERT_NEAR(Vector3::Cross(next - c.from, path).magnitude(), 0.0f, 1e-3f);
      current = next;
    }
    EXPECT_TRUE(Near(current, c.to, 1e-3f));
    EXPECT_NEAR(velocity.magnitude(), 0.0f, 1e-2f);
  }
}

TEST(Vector3, SmoothDampHonoursMaxSpeed) {
  Vector3 current;
  Vector3 velocity;
  const Vector3 target{100, 0, 0};
  const float deltaTime = 0.05f;
  const float maxSpeed = 3.0f;
  for (int frame = 0; frame < 200; ++frame) {
    // The speed limit is passed last. Each frame can advance by at most 3 * 0.05 = 0.15 units.
    current = Vector3::SmoothDamp(current, target, velocity, 0.2f, deltaTime, maxSpeed);
  }
  // Ten seconds at 3 units a second at most; the uncapped spring would have arrived.
  EXPECT_GT(current.x, 0.0f);
  // The limit works out at 3 * 200 * 0.05 = 30 units, well short of the target at 100.
  EXPECT_LE(current.x, maxSpeed * 200 * deltaTime + 1e-3f);
  // The stored velocity has to respect the limit too, not just the distance covered.
  EXPECT_LE(velocity.magnitude(), maxSpeed + 1e-3f);
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
