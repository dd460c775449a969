#include <gtest/gtest.h>

namespace platform {
namespace ZUMBLY_TEST_UNIT {

TEST(Fixture, Inside) {}

}  // namespace ZUMBLY_TEST_UNIT
}  // namespace platform
