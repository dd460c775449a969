#pragma once
// Adding to a stored counter never wraps: a huge stored value plus a reward stays at the largest
// integer instead of turning negative.

#include <cstdint>
#include <limits>

inline int SaturatingAdd(int value, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}
