#pragma once
// ScrollRect: a list or page larger than its viewport that the player drags. Dragging moves the
// content along the enabled axes only, and the content never leaves a gap inside the viewport;
// content smaller than the viewport stays pinned to its top-left.

#include "platform/core/object.h"
#include "platform/math/vector2.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace platform {

class ScrollRect final : public PointerHandler {
 public:
  // What moves: a RectTransform under the viewport, usually anchored to the viewport's top.
  Ref<RectTransform> content;
  // The visible window; this object's own rect unless set. Add a RectMask to it to clip.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  // The normalised position, whenever the content moved.
  UiEvent<Vector2> onValueChanged;

  // (0, 0) shows the content's bottom-left, (1, 1) its top-right. An axis on which the content
  // does not exceed the viewport reads 0 horizontally and 1 vertically (its pinned place).
  Vector2 normalizedPosition() const;
  // Clamped to 0-1; an axis without room to scroll stays where it is. Works whatever the axis
  // flags, which only govern dragging.
  void SetNormalizedPosition(Vector2 position);
  // Brings the content back within bounds along the enabled axes (after it was moved or resized
  // by code).
  void ClampContent();
  bool isDragging() const { return dragging_; }

  bool handlesDrags() const override { return true; }
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnEndDrag(const PointerEventData& event) override;
  void OnDisable() override { dragging_ = false; }

 private:
  RectTransform* View() const;
  // Puts the content there, then clamps it along the axes given.
  void MoveContentTo(Vector2 anchoredPosition, bool clampX, bool clampY);

  bool dragging_ = false;
  int dragPointer_ = -1;
  Vector2 dragStartPointer_;  // canvas units
  Vector2 dragStartContent_;  // the content's anchoredPosition
};

}  // namespace platform
