#include "platform/math/mathf.h"

namespace platform::Mathf {

namespace {

int SaturateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float r = t - std::floor(t / length) * length;
  // Rounding can land a hair below zero or exactly on length; both mean the start of the cycle.
  if (r < 0.0f || r >= length) return 0.0f;
  return r;
}

float PingPong(float t, float length) {
  const float r = Repeat(t, length * 2.0f);
  return length - Abs(r - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (Abs(delta) <= maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  // A Padé-style fit of exp(-omega * dt) that stays stable for large steps.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float goal = target;
  const float maxChange = Max(0.0f, maxSpeed) * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // A large step can carry the value past the goal; stop on it instead of springing back.
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    velocity = 0.0f;
  }
  return output;
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  if (a == b) return true;
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

int FloorToInt(float f) {
  return SaturateToInt(std::floor(static_cast<double>(f)));
}

int CeilToInt(float f) {
  return SaturateToInt(std::ceil(static_cast<double>(f)));
}

int RoundToInt(float f) {
  return SaturateToInt(Round(f));
}

float Round(float f) {
  float whole = 0.0f;
  // modf splits off the fraction exactly, so an exact half is recognised without rounding error.
  const float fraction = std::modf(f, &whole);
  if (Abs(fraction) != 0.5f) return std::round(f);
  return 2.0f * std::round(f * 0.5f);
}

}  // namespace platform::Mathf
