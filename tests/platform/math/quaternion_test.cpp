/*
 * Checks rotations: building them from Euler angles, axis and angle, a look direction or a pair of
 * vectors, then combining, inverting, interpolating and comparing them. Angles are in degrees, and
 * a product applies its right-hand factor first. A quaternion and its negation are the same
 * rotation, so most checks compare rotated vectors or the angle between rotations instead of raw
 * components. Degenerate input such as a zero axis, opposite vectors or a vertical view direction
 * has defined results that callers can rely on.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"

namespace platform {
namespace ZUMBLY_TEST_UNIT {

using testing_math::Near;
using testing_math::SameRotation;

// Flips all four components, which gives a different quaternion for the same rotation. The tests
// use it to show that the sign has no effect.
Quaternion Negated(Quaternion q) {
  return {-q.x, -q.y, -q.z, -q.w};
}

TEST(Quaternion, EulerFollowsTheWorldAxisRules) {
  struct Case {
    const char* what;
    Vector3 euler, input, expected;
  };
  // The Euler vector holds the turns about x, y and z in that order. With a single nonzero angle
  // per row, these cases fix the sign of each axis without depending on the order of application.
  const Case cases[] = {
      {"yaw right turns forward into right", {0, 90, 0}, Vector3::forward(), Vector3::right()},
      {"yaw right turns right into back", {0, 90, 0}, Vector3::right(), Vector3::back()},
      {"yaw left turns forward into left", {0, -90, 0}, Vector3::forward(), Vector3::left()},
      {"half a yaw turns forward around", {0, 180, 0}, Vector3::forward(), Vector3::back()},
      {"pitch down turns forward into down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
      {"pitch down turns up into forward", {90, 0, 0}, Vector3::up(), Vector3::forward()},
      {"pitch up turns forward into up", {-90, 0, 0}, Vector3::forward(), Vector3::up()},
      {"roll turns right into up", {0, 0, 90}, Vector3::right(), Vector3::up()},
      {"roll turns up into left", {0, 0, 90}, Vector3::up(), Vector3::left()},
      {"roll leaves forward alone", {0, 0, 90}, Vector3::forward(), Vector3::forward()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
  }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // Each of these comes out differently if any pair of axes is applied in the other order.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down()));
  // The roll takes right to up, which the yaw leaves alone. With the yaw first, right would go to
  // back and stay there.
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up()));
  // The roll takes right to up and the pitch takes up to forward. With the pitch first, right
  // would stay put and end as up.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward()));

  const Vector3 triples[] = {{30, 45, 60}, {-20, 170, 75}, {80, -130, -10}};
  // The probe lies on no axis, so a wrong turn about any one of them shows up in the result.
  const Vector3 probe = Vector3{0.3f, -0.5f, 0.8f};
  for (const Vector3& e : triples) {
    SCOPED_TRACE(::testing::Message() << "euler " << e);
    const Quaternion qx = Quaternion::AngleAxis(e.x, Vector3::right());
    const Quaternion qy = Quaternion::AngleAxis(e.y, Vector3::up());
    const Quaternion qz = Quaternion::AngleAxis(e.z, Vector3::forward());
    // The innermost product acts first, so the nesting spells out z, then x, then y.
    EXPECT_TRUE(Near(Quaternion::Euler(e) * probe, qy * (qx * (qz * probe))));
  }
}

TEST(Quaternion, CompositionAppliesTheRightHandSideFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion pitch = Quaternion::Euler(90, 0, 0);
  // The pitch acts first and takes forward to down, which the yaw leaves alone.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
  // The yaw acts first and takes forward to right, which lies on the pitch axis and so stays.
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));

  const Quaternion a = Quaternion::Euler(12, -70, 33);
  const Quaternion b = Quaternion::Euler(-50, 20, 110);
  const Vector3 v{1, 2, -3};
  EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
}

TEST(Quaternion, EulerAnglesRoundTripsWithinRange) {
  // Every pitch here is strictly between -90 and 90, where the three angles are unique up to whole
  // turns, so each axis can be compared by itself.
  const Vector3 angles[] = {
      {0, 0, 0},     {10, 20, 30},   {-45, 170, -120}, {89, 0, 0},   {-89, 45, 10},      {30, -90, 45},
      {-80, 359, 1}, {45, 180, 270}, {5, 300, 355},    {60, 0, 180}, {0.5f, 0.5f, 0.5f}, {0, -0.25f, 0},
  };
  for (const Vector3& e : angles) {
    SCOPED_TRACE(::testing::Message() << "euler " << e);
    const Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(back[axis], 0.0f);
      EXPECT_LT(back[axis], 360.0f);
      // Angles come back in 0 to 360, so -45 returns as 315. Comparing through DeltaAngle ignores
      // the whole turn, also where a value near 0 returns just below 360.
      EXPECT_NEAR(Mathf::DeltaAngle(back[axis], e[axis]), 0.0f, 1e-2f) << "axis " << axis << " gave " << back;
    }
  }
}

TEST(Quaternion, EulerAnglesRebuildsOutOfRangeAndGimbalLockedRotations) {
  // These triples need not come back as written. A pitch of 120 is beyond the range, and (120, 30,
  // 10) is the same rotation as (60, 210, 190). At a pitch of 90 or -90 yaw and roll turn about
  // the same line, so many pairs describe one rotation.
  const Vector3 angles[] = {{120, 30, 10}, {200, -50, 400}, {-100, 10, 10},   {90, 30, 0},
                            {-90, 30, 40}, {90, 0, 0},      {89.99f, 30, 40}, {270, -60, 15}};
  for (const Vector3& e : angles) {
    SCOPED_TRACE(::testing::Message() << "euler " << e);
    const Quaternion q = Quaternion::Euler(e);
    const Vector3 back = q.eulerAngles();
    // Pitch is reported between -90 and 90, with the negative half shown as 270 to 360.
    EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back;
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(back[axis], 0.0f);
      EXPECT_LT(back[axis], 360.0f);
    }
    // Only the rebuilt rotation is compared, with a wider limit because precision drops close to a
    // vertical pitch.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.05f)) << "came back as " << back;
  }
}

TEST(Quaternion, AngleAxisNormalizesItsAxis) {
  // The axis has length 5; used unscaled it would give a quaternion that is not of unit length.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, Vector3::right()) * Vector3::forward(), Vector3::up()));
  // A zero axis names no direction to turn about, so the result is no rotation at all.
  EXPECT_EQ(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, LookRotationPointsForwardAtTheTargetAndKeepsUpright) {
  // The list includes a view straight back, a direction that needs no turn, and one almost
  // straight up, where the level right vector is hardest to determine.
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-2, -1, 0.5f}, {0, 0, 1}, {0.01f, 1, 0}};
  for (const Vector3& d : directions) {
    SCOPED_TRACE(::testing::Message() << "direction " << d);
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vector3::forward(), d.normalized()));
    // No roll: the local right stays level and the local up stays above the horizon.
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
  }

  // The second argument is the up hint. Looking forward with right as up leaves a pure roll, so
  // local up must land on right.
  EXPECT_TRUE(
      Near(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(), Vector3::right()));
  // Straight up and straight down are parallel to the default up vector, which then cannot fix the
  // roll. Only the forward direction is checked for them.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotationIsTheShortestTurn) {
  struct Case {
    Vector3 from, to;
  };
  // Opposite vectors have a zero cross product and thus no axis of their own, so one must be
  // chosen. The last row is just short of opposite, where the cross product is tiny, and the (1,
  // 1, 1) row needs no turn.
  const Case cases[] = {
      {Vector3::forward(), Vector3::right()},
      {{1, 2, 3}, {-3, 1, 0.5f}},
      {Vector3::forward(), Vector3::back()},
      {Vector3::up(), Vector3::down()},
      {{1, 1, 1}, {2, 2, 2}},
      {{1, 0, 0}, {-1, 1e-4f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()));
    // Reaching the target is not enough: a half turn about the diagonal also takes forward to
    // right. The turn must be no larger than the angle between the vectors, 90 degrees in that
    // row.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
  }
}

TEST(Quaternion, InverseUndoesTheRotation) {
  const Vector3 v{2, -1, 5};
  for (const Vector3& e : {Vector3{10, 20, 30}, Vector3{-80, 200, 45}, Vector3{0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "euler " << e);
    const Quaternion q = Quaternion::Euler(e);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    // The product is checked as well, since composing and rotating a vector are separate
    // operations.
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
  }
}

TEST(Quaternion, AngleIsTheShortestTurnBetweenRotations) {
  struct Case {
    Quaternion a, b;
    float expected;
  };
  // A yaw of 270 is 90 the other way round, and a negated quaternion is 0 away. The 0.01 degree
  // row guards precision: the cosine of half that angle rounds to 1 in a float, so an arccosine of
  // it would return 0.
  const Case cases[] = {
      {Quaternion::identity(), Quaternion::Euler(0, 90, 0), 90},
      {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, -20, 0), 30},
      {Quaternion::identity(), Quaternion::Euler(0, 270, 0), 90},
      {Quaternion::identity(), Quaternion::Euler(180, 0, 0), 180},
      {Quaternion::Euler(20, 30, 40), Negated(Quaternion::Euler(20, 30, 40)), 0},
      {Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up()), 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b);
    EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-3f);
  }
}

TEST(Quaternion, SlerpMovesAtConstantSpeedAlongTheShortArc) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  for (const float t : {0.1f, 0.25f, 0.5f, 0.7f}) {
    SCOPED_TRACE(::testing::Message() << "t = " << t);
    const Quaternion q = Quaternion::Slerp(a, b, t);
    // Constant speed means the angle covered is proportional to t, for example 22.5 degrees at t =
    // 0.25.
    EXPECT_NEAR(Quaternion::Angle(a, q), 90.0f * t, 1e-3f);
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 90.0f * t, 0)));
  }
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.5f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 135, 0)));

  // The negated end has a negative dot product with the start. Unless one sign is flipped, the
  // blend would take the long way round.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(
      SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 270, 0), 0.5f), Quaternion::Euler(0, -45, 0)));
}

TEST(Quaternion, LerpIsClampedAndNormalized) {
  const Quaternion a = Quaternion::Euler(0, -60, 0);
  const Quaternion b = Quaternion::Euler(0, 60, 0);
  const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
  // The ends are 120 degrees apart, so the plain average of their components has a squared length
  // of only 0.75. The result must be scaled back to 1.
  EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
  EXPECT_TRUE(SameRotation(mid, Quaternion::identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 4.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, Negated(b), 0.5f), Quaternion::identity()));
  // Past t = 1 the unclamped form has to move on from the end by more than one degree.
  EXPECT_FALSE(SameRotation(Quaternion::LerpUnclamped(a, b, 1.5f), b, 1.0f));
}

TEST(Quaternion, RotateTowardsStepsByTheLimitAndLandsExactly) {
  const Quaternion from = Quaternion::identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  const Quaternion step = Quaternion::RotateTowards(from, to, 30);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));

  Quaternion current = from;
  int steps = 0;
  // Components are compared one by one because == on quaternions accepts nearly equal rotations
  // and would hide an inexact landing. The turns reach 40, 80 and 90 degrees, hence three steps.
  while (!(current.x == to.x && current.y == to.y && current.z == to.z && current.w == to.w) && steps < 10) {
    current = Quaternion::RotateTowards(current, to, 40);
    ++steps;
  }
  EXPECT_EQ(steps, 3);

  // A negative step turns away, no further than the opposite rotation.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -30), to), 120.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -500), to), 180.0f, 1e-3f);
}

TEST(Quaternion, EqualityComparesRotations) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_EQ(q, Negated(q));
  // Equality has a tolerance: a hundredth of a degree passes and a full degree does not. The
  // EXPECT_EQ checks on quaternions in these tests are therefore not exact.
  EXPECT_EQ(q, Quaternion::Euler(10, 20, 30.01f));
  EXPECT_NE(q, Quaternion::Euler(10, 20, 31));
  EXPECT_EQ(Quaternion{}, Quaternion::identity());
  // A zero quaternion has no length to divide by, so normalizing falls back to the identity.
  EXPECT_EQ((Quaternion{0, 0, 0, 0}).normalized(), Quaternion::identity());
  EXPECT_EQ((Quaternion{0, 0, 0, 3}).normalized().w, 1.0f);
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
