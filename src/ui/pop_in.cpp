/*
 * Each enable kills the object's running tweens, snaps it to fromScale and tweens it back to full
 * size.
 */
#include "ui/pop_in.h"

#include "platform/core/transform.h"
#include "platform/tween/tween.h"

using namespace platform;

void PopIn::OnEnable() {
  Tween::KillTweensOf(transform());
  transform().SetLocalScale(Vector3::one() * fromScale);
  Tween::Scale(transform(), 1, seconds).SetEase(Ease::OutBack).SetUnscaled(unscaledTime);
}
