/*
 * Runs a button's pop, pulses and shine as routines that wait between short tweens. Intro plays
 * the entrance once and hands over to Loop, which repeats while animationStarted holds. Start,
 * OnEnable and StartAnimation each enter through Intro, and StopAnimation clears the flag that
 * Loop tests.
 */
#include "ui/button_wiggle_animation.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"

using namespace platform;

namespace {

constexpr float kPopScale = 1.05f;
constexpr float kPopSeconds = 0.75f;
constexpr float kSettleSeconds = 0.25f;
constexpr float kPulseSeconds = 0.25f;
constexpr float kSweepSeconds = 0.75f;
constexpr float kPassPause = 1.5f;
constexpr float kAfterPulse = 0.5f;

// Up to `peak`, then back to 1 when that ends; both on real time.
void ScaleUpAndBack(Transform& transform, float peak, float upSeconds, float downSeconds) {
  Transform* target = &transform;
  Tween::Scale(transform, peak, upSeconds).SetUnscaled().OnComplete([target, downSeconds] {
    // The callback runs only while the transform lives.
    Tween::Scale(*target, 1, downSeconds).SetUnscaled();
  });
}

}  // namespace

void ButtonWiggleAnimation::Start() {
  started_ = true;
  if (playOnStart) StartCoroutine(Intro());
}

// started_ keeps an enable that comes before Start from running an intro of its own.
void ButtonWiggleAnimation::OnEnable() {
  // Hiding the button ended its routines without a stop: shown again, it wiggles again.
  if (started_ && animationStarted) StartCoroutine(Intro());
}

void ButtonWiggleAnimation::StartAnimation() {
  if (!gameObject().activeInHierarchy()) return;
  StartCoroutine(Intro());
}

void ButtonWiggleAnimation::StopAnimation() {
  animationStarted = false;
  if (shining) shining->gameObject().SetActive(false);
  transform().SetLocalScale(Vector3::one());
}

Routine ButtonWiggleAnimation::Intro() {
  animationStarted = true;
  if (shining) shining->gameObject().SetActive(true);
  if (isWigging) {
    // The zero-length tween collapses the button first, so the pop grows from nothing to 1.05 and
    // settles at 1.
    Tween::Scale(transform(), 0, 0).SetUnscaled();
    ScaleUpAndBack(transform(), kPopScale, kPopSeconds, kSettleSeconds);
  }
  // As long as the upward tween: at normal game speed the shine sets off as the button peaks.
  co_await WaitForSeconds{kPopSeconds};
  Sweep();
  StartCoroutine(Loop());
}

Routine ButtonWiggleAnimation::Loop() {
  while (animationStarted) {
    // With loopDelay 0 a pass takes 1.5 + 0.5 + 0.5 = 2.5 seconds of game time. A pulse lasts 0.25
    // up and 0.25 down, so at normal speed the second starts as the first ends.
    co_await WaitForSeconds{loopDelay + kPassPause};
    Pulse();
    co_await WaitForSeconds{kAfterPulse};
    Pulse();
    co_await WaitForSeconds{kAfterPulse};
    Sweep();
  }
}

void ButtonWiggleAnimation::Pulse() {
  if (isWigging) ScaleUpAndBack(transform(), kPopScale, kPulseSeconds, kPulseSeconds);
}

void ButtonWiggleAnimation::Sweep() {
  if (!shining) return;
  RectTransform& shine = *shining;
  // Back to the starting x, since the last sweep left the stripe at the far end; y is kept.
  shine.SetAnchoredPosition({shiningMinPosX, shine.anchoredPosition().y});
  TweenAnchoredX(shine, shiningMaxPosX, kSweepSeconds).SetUnscaled();
}
