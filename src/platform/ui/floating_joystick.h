#pragma once
// FloatingJoystick: the on-screen stick that steers the player. Its RectTransform is the touch
// area (give the area a raycast-target graphic, a transparent Image will do); the stick appears
// where a finger goes down in it, follows that finger, and hides when it lifts. Without a finger,
// W A S D, the arrows and the gamepad's left stick steer through the same axes.

#include <optional>

#include "platform/core/object.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class AxisOptions {
  Both,
  Horizontal,  // the vertical axis always reads 0
  Vertical,    // the horizontal axis always reads 0
  Dominant,    // only the larger of the two axes counts: four-way steering
};

class FloatingJoystick final : public PointerHandler {
 public:
  // The stick's base, moved to where the finger went down and shown only while a finger holds it.
  Ref<RectTransform> background;
  // The knob, a child of the background, moved with the finger up to handleRange from the centre.
  Ref<RectTransform> handle;
  // How far the knob travels, in canvas units (reference pixels); full deflection there.
  float handleRange = 120.0f;
  // A deflection shorter than this (0-1 of full) reads as 0.
  float deadZone = 0.1f;
  AxisOptions axisOptions = AxisOptions::Both;
  // Snapping turns an axis into -1, 0 or 1. With both axes free, the stick's angle picks one of
  // eight directions (45 degree sectors); otherwise an axis snaps to its sign.
  bool snapX = false;
  bool snapY = false;

  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // In order: the UI system's forced axes (tests), the finger that holds the stick, the keys
  // (diagonals normalised), then the gamepad's left stick. An inactive or disabled joystick
  // reads 0 unless forced.
  Vector2 Direction() const;
  // The finger holding the stick; none while it rests.
  std::optional<int> activePointer() const { return activePointer_; }

  // What a raw deflection (1 = full, any length) reads as after the axis options, the dead zone
  // and snapping.
  Vector2 Process(Vector2 raw) const;

  void OnEnable() override;
  void OnDisable() override;
  bool handlesDrags() const override { return true; }
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerMove(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 private:
  // Null when the background would hide the joystick itself along with it.
  RectTransform* Background();
  void Release(bool hideBackground);

  std::optional<int> activePointer_;
  Vector2 centre_;  // canvas units, where the finger went down
  Vector2 fingerValue_;
  bool backgroundRefused_ = false;
};

}  // namespace platform
