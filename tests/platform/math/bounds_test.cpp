/*
 * Checks an axis-aligned box that is stored as a center and half-size extents, and a 2D rectangle
 * that is stored as a min corner and a size. The box tests share one constant box, so changing its
 * corners changes the expected numbers in every one of them. The box counts its faces as inside,
 * while the rectangle is half-open. Table rows carry a trace message, so a failing row names
 * itself.
 */
#include "platform/math/bounds.h"

#include <gtest/gtest.h>

#include "math_test_helpers.h"
#include "platform/math/rect.h"

namespace platform {
namespace ZUMBLY_TEST_UNIT {

using testing_math::Near;

// A box from (-1, 0, 2) to (3, 2, 4).
const Bounds kBox = Bounds::FromMinMax({-1, 0, 2}, {3, 2, 4});

TEST(Bounds, MinMaxAndSizeAgreeWithCenterAndExtents) {
  // The center is the midpoint of the corners, for x (-1 + 3) / 2 = 1, and the extents are half
  // the size, for x 4 / 2 = 2.
  EXPECT_EQ(kBox.center, Vector3(1, 1, 3));
  EXPECT_EQ(kBox.extents, Vector3(2, 1, 1));
  EXPECT_EQ(kBox.size(), Vector3(4, 2, 2));
  EXPECT_EQ(Bounds::FromCenterSize({1, 1, 3}, {4, 2, 2}), kBox);
}

TEST(Bounds, ContainsIncludesFaces) {
  struct Case {
    Vector3 point;
    bool inside;
  };
  // The rows at (-1, 0, 2), (3, 2, 4) and (3, 1, 3) lie on the boundary. The first three outside
  // rows leave the box on one axis each, and the last leaves it on all three.
  const Case cases[] = {
      {{1, 1, 3}, true},      {{-1, 0, 2}, true},      {{3, 2, 4}, true},     {{3, 1, 3}, true},
      {{3.01f, 1, 3}, false}, {{1, -0.01f, 3}, false}, {{1, 1, 4.5f}, false}, {{-2, 3, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point);
    EXPECT_EQ(kBox.Contains(c.point), c.inside);
  }
}

TEST(Bounds, IntersectsWhenOverlappingOrTouchingOnEveryAxis) {
  struct Case {
    const char* what;
    Bounds other;
    bool intersects;
  };
  // Each "apart" row overlaps the box on two axes and misses on the third, so an overlap check
  // that forgot an axis would report a hit there.
  const Case cases[] = {
      {"overlapping", Bounds::FromMinMax({2, 1, 3}, {5, 5, 5}), true},
      {"inside", Bounds::FromMinMax({0, 0.5f, 2.5f}, {1, 1, 3}), true},
      {"enclosing", Bounds::FromMinMax({-10, -10, -10}, {10, 10, 10}), true},
      {"touching a face", Bounds::FromMinMax({3, 0, 2}, {4, 2, 4}), true},
      {"apart on x only", Bounds::FromMinMax({3.5f, 0, 2}, {4, 2, 4}), false},
      {"apart on y only", Bounds::FromMinMax({-1, 2.5f, 2}, {3, 3, 4}), false},
      {"apart on z only", Bounds::FromMinMax({-1, 0, -3}, {3, 2, 1.9f}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kBox.Intersects(c.other), c.intersects);
    // The relation has to be symmetric; asking from the other side also swaps the roles of the
    // inside and enclosing rows.
    EXPECT_EQ(c.other.Intersects(kBox), c.intersects);
  }
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
  Bounds b = kBox;
  b.Encapsulate(Vector3{1, 1, 3});
  EXPECT_EQ(b, kBox);

  // Only two faces move, the x maximum from 3 to 5 and the y minimum from 0 to -1. The box keeps
  // this growth for the step below.
  b.Encapsulate(Vector3{5, -1, 3});
  EXPECT_TRUE(Near(b.min(), {-1, -1, 2}));
  EXPECT_TRUE(Near(b.max(), {5, 2, 4}));

  b.Encapsulate(Bounds::FromMinMax({0, 0, 0}, {1, 1, 10}));
  EXPECT_TRUE(Near(b.min(), {-1, -1, 0}));
  EXPECT_TRUE(Near(b.max(), {5, 2, 10}));

  // A box with zero extents is a real point and not an empty box, so growing it keeps (7, 7, 7).
  // It spans 7 to 8, 6 to 7 and 7 to 7, and still contains points although it is flat on z.
  Bounds point{{7, 7, 7}, {0, 0, 0}};
  point.Encapsulate(Vector3{8, 6, 7});
  EXPECT_TRUE(point.Contains({7.5f, 6.5f, 7}));
  EXPECT_EQ(point.size(), Vector3(1, 1, 0));
}

TEST(Rect, ContainsIncludesMinEdgesAndExcludesMaxEdges) {
  const Rect r{10, 20, 30, 40};
  EXPECT_EQ(r.xMax(), 40.0f);
  EXPECT_EQ(r.yMax(), 60.0f);
  EXPECT_EQ(r.center(), Vector2(25, 40));
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The two corner-near rows differ by edge: (40, 30) sits on xMax = 10 + 30 and (20, 60) on yMax
  // = 20 + 40, so both are outside.
  const Case cases[] = {{{25, 40}, true},  {{10, 20}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false},
                        {{20, 60}, false}, {{9.99f, 30}, false}, {{20, 19.99f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point);
    EXPECT_EQ(r.Contains(c.point), c.inside);
  }
}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
