#pragma once
// The points of a hexagonal prism of radius 1 and height 0.4, as the hexagon tiles are: a convex
// hull for physics tests.

#include <cmath>
#include <memory>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/vector3.h"

namespace testing_support {

inline std::shared_ptr<const std::vector<platform::Vector3>> HexPrism() {
  auto points = std::make_shared<std::vector<platform::Vector3>>();
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60.0f * platform::Mathf::Deg2Rad;
    points->push_back({std::cos(a), 0.2f, std::sin(a)});
    points->push_back({std::cos(a), -0.2f, std::sin(a)});
  }
  return points;
}

}  // namespace testing_support
