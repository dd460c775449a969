#pragma once
// Scalar helpers for game code: clamping, interpolation, angle arithmetic in degrees, easing and
// float-to-int rounding, with the clamping and wrap-around rules every other math type relies on.

#include <cmath>
#include <concepts>
#include <limits>

namespace platform::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not the machine epsilon: use Approximately for tolerant compares.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

// Unlike std::clamp, a reversed range (min > max) is well defined here: below min gives min.
constexpr float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
// The integer overloads are templates so that Clamp(0.5, 0, 1) picks the float version instead of
// silently truncating the double to an int.
template <std::integral T>
constexpr T Clamp(T value, T min, T max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

// std::lerp returns exactly a at t = 0 and exactly b at t = 1, so clamped lerps reach their ends.
constexpr float LerpUnclamped(float a, float b, float t) {
  return std::lerp(a, b, t);
}
constexpr float Lerp(float a, float b, float t) {
  return std::lerp(a, b, Clamp01(t));
}
// Where value lies between a and b, clamped to [0, 1]; 0 when the range is empty.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

constexpr float Sign(float f) {
  return f >= 0.0f ? 1.0f : -1.0f;
}
constexpr float Abs(float f) {
  return f < 0.0f ? -f : f;
}
// The most negative value has no positive counterpart; it saturates instead of overflowing.
template <std::signed_integral T>
constexpr T Abs(T value) {
  if (value == std::numeric_limits<T>::min()) return std::numeric_limits<T>::max();
  return value < 0 ? -value : value;
}
constexpr float Min(float a, float b) {
  return a < b ? a : b;
}
constexpr float Max(float a, float b) {
  return a > b ? a : b;
}
template <std::integral T>
constexpr T Min(T a, T b) {
  return a < b ? a : b;
}
template <std::integral T>
constexpr T Max(T a, T b) {
  return a > b ? a : b;
}

// t wrapped into [0, length); 0 for a non-positive length.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Like Lerp, but takes the short way round the circle.
float LerpAngle(float a, float b, float t);
// Returns target exactly once it is no more than maxDelta away.
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped spring towards target: eases in and out and never overshoots. velocity is the
// caller's state between calls; maxSpeed caps how fast the value may move.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
// Hermite ease between from and to, t clamped to [0, 1].
float SmoothStep(float from, float to, float t);
// Equal within a relative tolerance of about a millionth.
bool Approximately(float a, float b);

// Rounding to int saturates at the int range and maps NaN to 0, so no input is undefined.
int FloorToInt(float f);
int CeilToInt(float f);
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), which keeps repeated rounding unbiased.
int RoundToInt(float f);
float Round(float f);

}  // namespace platform::Mathf
