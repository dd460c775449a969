/*
 * Has one empty test inside ZUMBLY_TEST_UNIT and another after it closes.
 */
#include <gtest/gtest.h>

namespace ZUMBLY_TEST_UNIT {

TEST(Fixture, Inside) {}

}  // namespace ZUMBLY_TEST_UNIT

TEST(Fixture, After) {}
