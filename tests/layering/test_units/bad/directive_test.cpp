/*
 * Puts a using-directive at global scope, ahead of the test's namespace.
 */
#include <gtest/gtest.h>

using namespace testing;

namespace ZUMBLY_TEST_UNIT {

TEST(Fixture, DirectiveBefore) {}

}  // namespace ZUMBLY_TEST_UNIT
