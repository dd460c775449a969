#pragma once
// Slider: a value from 0 to 1 along a horizontal track. A pointer that goes down on the track or
// its handle sets the value under it and drags it; while its focus button (usually the track
// itself, so that up and down move the focus between sliders in a column) has the keyboard or
// gamepad focus, left and right (arrows, d-pad) step it. The fill and the handle follow the value
// through their anchors.

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Slider final : public PointerHandler {
 public:
  // The track the pointer is measured along; this object's own rect unless set.
  Ref<RectTransform> track;
  // Anchored from the track's left edge to the value.
  Ref<RectTransform> fillRect;
  // Anchored at the value along the track.
  Ref<RectTransform> handleRect;
  // The focus target. Left and right still move the focus to a button beside it, so a slider sits
  // in a column of its own.
  Ref<Button> focusButton;
  // One press of left or right.
  float step = 0.1f;
  // Whenever the value changes, with the new value.
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to 0-1; tells the listeners only when it changes.
  void SetValue(float value);
  // Sets it without telling anyone (the scene's or a store's value at start).
  void SetValueWithoutNotify(float value);

  void Awake() override;
  void Update() override;
  bool handlesDrags() const override { return true; }
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerMove(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnDisable() override { dragPointer_ = -1; }

 private:
  void SetFromPointer(const PointerEventData& event);
  void Place();

  float value_ = 0;
  int dragPointer_ = -1;
};

}  // namespace platform
