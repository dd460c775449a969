/*
 * Turns a finger, the keys or a gamepad stick into one steering vector. Pointer down claims the
 * stick and records its centre, moves from that same pointer update the stored finger value, and
 * Release clears both on lift, enable and disable. Direction picks the source when it is asked,
 * and finger and key input alike pass through Process, so the axis options, dead zone and snapping
 * act the same on each.
 */
#include "platform/ui/floating_joystick.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// One axis snapped to -1, 0 or 1. With both axes in play, the angle from straight up decides,
// so that the two snapped axes together give eight evenly spread directions.
float SnapAxis(float value, Vector2 input, bool isX, bool bothAxes) {
  // Keeps an untouched axis at 0, whatever Sign gives for 0.
  if (value == 0.0f) return 0.0f;
  if (!bothAxes) return Mathf::Sign(value);
  const float angle = std::acos(Mathf::Clamp(input.normalized().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  // Near vertical, x drops out, and near horizontal, y does: (0.3, 0.9) is about 18 degrees from
  // up and reads (0, 1).
  if (isX) return angle < 22.5f || angle > 157.5f ? 0.0f : Mathf::Sign(value);
  if (angle < 67.5f) return 1.0f;
  if (angle > 112.5f) return -1.0f;
  return 0.0f;
}
}  // namespace

Vector2 FloatingJoystick::Process(Vector2 raw) const {
  Vector2 v = Vector2::ClampMagnitude(raw, 1.0f);
  switch (axisOptions) {
    case AxisOptions::Horizontal:
      v.y = 0;
      break;
    case AxisOptions::Vertical:
      v.x = 0;
      break;
    case AxisOptions::Dominant:
      if (std::fabs(v.x) >= std::fabs(v.y)) {
        v.y = 0;
      } else {
        v.x = 0;
      }
      break;
    case AxisOptions::Both:
      break;
  }
  // Measured after the axis options, so a Horizontal stick at (0.05, 0.9) reads 0, and before
  // snapping, which would otherwise turn a slight touch into full deflection.
  if (v.magnitude() < deadZone) return Vector2::zero();
  const bool both = axisOptions == AxisOptions::Both;
  // Both axes are judged by the same angle: (0.5, 0.3) is 59 degrees from up and reads (1, 1), but
  // with x already snapped to 1 it would seem 73 degrees and lose its y.
  const Vector2 unsnapped = v;
  if (snapX) v.x = SnapAxis(unsnapped.x, unsnapped, true, both);
  if (snapY) v.y = SnapAxis(unsnapped.y, unsnapped, false, both);
  return v;
}

Vector2 FloatingJoystick::Direction() const {
  if (const UiSystem* ui = engine().GetSystem<UiSystem>()) {
    if (auto forced = ui->joystickOverride()) return *forced;
  }
  if (!isActiveAndEnabled()) return Vector2::zero();
  // A held finger wins even while its value is 0, so keys do not steer during a touch that rests
  // in the dead zone.
  if (activePointer_) return fingerValue_;
  const Input& input = engine().GetOrAddSystem<Input>();
  const Vector2 keys = input.KeyboardDirection();
  return Process(keys != Vector2::zero() ? keys : input.gamepadLeftStick());
}

RectTransform* FloatingJoystick::Background() {
  RectTransform* b = background.get();
  if (b && transform().IsChildOf(b->transform())) {
    // Reported once per joystick, as this runs again on presses and releases.
    if (!backgroundRefused_) {
      backgroundRefused_ = true;
      engine().log().Error(
          fmt::format("FloatingJoystick \"{}\": its background is the joystick's own object or above it, and "
                      "hiding it would switch the joystick off; the background is left alone",
                      gameObject().name()));
    }
    return nullptr;
  }
  return b;
}

void FloatingJoystick::OnEnable() {
  Release(true);
}

// While this object is being switched off, the engine is still walking its children; changing a
// child's active flag then would leave that child's components without their OnDisable. A
// background under an inactive joystick is hidden anyway.
void FloatingJoystick::OnDisable() {
  // When just the component is disabled the object is still active, and the background has to be
  // hidden here.
  Release(gameObject().activeInHierarchy());
}

void FloatingJoystick::Release(bool hideBackground) {
  activePointer_.reset();
  fingerValue_ = Vector2::zero();
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(Vector2::zero());
  if (!hideBackground) return;
  if (RectTransform* b = Background()) b->gameObject().SetActive(false);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& event) {
  // The first finger keeps the stick; later ones in the area are ignored until it lifts.
  if (activePointer_) return;
  if (handleRange <= 0) {
    engine().log().Error(
        fmt::format("FloatingJoystick \"{}\": handle range {} is not positive; the stick stays at 0",
                    gameObject().name(), handleRange));
  }
  activePointer_ = event.pointerId;
  fingerValue_ = Vector2::zero();
  // Kept in canvas units, like handleRange, so that the travel does not depend on the window's
  // scale.
  centre_ = GetComponent<RectTransform>() ? GetComponent<RectTransform>()->ScreenToCanvas(event.position)
                                          : event.position;
  if (RectTransform* b = Background()) {
    b->SetCanvasPosition(centre_);
    b->gameObject().SetActive(true);
  }
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(Vector2::zero());
}

void FloatingJoystick::OnPointerMove(const PointerEventData& event) {
  // An empty activePointer_ equals no id, so moves without a claimed stick end here too.
  if (activePointer_ != event.pointerId) return;
  const RectTransform* area = GetComponent<RectTransform>();
  const Vector2 point = area ? area->ScreenToCanvas(event.position) : event.position;
  if (handleRange <= 0) return;
  // With a range of 120, a finger 180 units to the right gives raw (1.5, 0), a knob offset of
  // (120, 0) and a value of (1, 0) with default settings. The knob follows the unprocessed
  // direction, so it still moves inside the dead zone.
  const Vector2 raw = (point - centre_) / handleRange;
  const Vector2 reach = Vector2::ClampMagnitude(raw, 1.0f) * handleRange;
  if (RectTransform* h = handle.get()) h->SetAnchoredPosition(h->CanvasToParentVector(reach));
  fingerValue_ = Process(raw);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& event) {
  if (activePointer_ == event.pointerId) Release(true);
}

}  // namespace platform
