/*
 * Defines a helper and its test outside ZUMBLY_TEST_UNIT, at global level.
 */
#include <gtest/gtest.h>

namespace {
int Helper() { return 1; }
}  // namespace

TEST(Fixture, Leaks) { EXPECT_EQ(Helper(), 1); }
