/*
 * Wraps distance, angle and per-element checks in gtest assertion results, so a test can pass them
 * to EXPECT_TRUE and still see the values involved. The overloads share one name and differ in
 * what the tolerance measures: a distance for vectors, a single channel for colors and a single
 * element for matrices. The functions are inline because several test sources include this header.
 */
#pragma once
// Tolerant comparisons for the math tests that print both values when they fail.

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/math/math.h"

namespace platform::testing_math {

// The tolerance bounds the length of the difference, not each component. A NaN distance fails,
// since comparing it with <= is false.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  if (Vector3::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-5f) {
  if (Vector2::Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Same rotation (q and -q alike) to within `degrees`.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float degrees = 0.01f) {
  // The message gives the measured angle, because two quaternions with quite different components
  // can stand for nearly the same rotation.
  const float angle = Quaternion::Angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}

// Each channel, alpha included, must be within the tolerance by itself; small errors in several
// channels do not add up.
inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 1e-6f) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = 1e-5f) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // The test is written as a negated <= so that a NaN element counts as a difference. A plain
      // > would be false for NaN and let it pass.
      if (!(std::abs(actual(row, column) - expected(row, column)) <= tolerance)) {
        // Only the first mismatch in row order is reported.
        return ::testing::AssertionFailure()
               << actual << " differs from " << expected << " at (" << row << ", " << column << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace platform::testing_math
