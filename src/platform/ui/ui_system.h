#pragma once
// UiSystem: the UI's part of the frame. It knows the window size, keeps the active canvases in draw
// order, takes the pointer events queued by the device layer and delivers them in the input phase
// (raycast, press and drag targets, clicks, input-field focus), and gives the painter the list of
// graphics to draw, and turns Enter, Space and Escape into button presses. It keeps the keyboard
// and gamepad focus: arrows, Tab and the d-pad move it among the buttons of the top panel, and the
// draw list marks the focused button while those keys are in use. It also offers the entry points
// through which tests tap, click and steer.
//
// Window ("screen") coordinates are pixels with the origin at the bottom-left and y up, like
// canvas coordinates; ToTopDown / FromTopDown convert for devices and painters that count from
// the top.

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class InputField;
class Panel;
class PointerHandler;

enum class PointerPhase { Down, Move, Up };

// One change of one pointer, as the device layer reports it. Fingers and the mouse each have
// their own id; a move of a pointer that is not down is a hover and does nothing.
struct PointerInput {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;
  Vector2 screenPosition;
};

struct UiRaycastHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  explicit operator bool() const { return graphic != nullptr; }
};

// One graphic to paint, in painting order.
struct UiDrawItem {
  const Canvas* canvas = nullptr;
  const Graphic* graphic = nullptr;
  Rect canvasRect;  // canvas units
  // Window pixels, for an overlay canvas; a world-space canvas's items go through
  // Canvas::CanvasToWorld instead.
  Rect screenRect;
  // Canvas units per local unit (RectTransform::canvasScale): text sizes and outlines scale by it.
  Vector2 scale = Vector2::one();
  // The graphic's colour times the tint of the button it shows, if any.
  Color color;
  ButtonState buttonState = ButtonState::Normal;
  // The face of the button keyboard or gamepad focus is on, while that focus is shown.
  bool focused = false;
  // Set when a RectMask above clips this graphic; same units as canvasRect and screenRect.
  bool clipped = false;
  Rect clipCanvasRect;
  Rect clipScreenRect;
};

class UiSystem final : public EngineSystem {
 public:
  static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

  explicit UiSystem(Engine& engine);
  int order() const override { return static_cast<int>(SystemOrder::Ui); }
  // Phase 4: delivers the pointer events queued since the last frame, in order, then this frame's
  // Enter, Space and Escape presses (Input runs earlier in the phase).
  void ReadInput() override;

  // ---- The window ----
  Vector2 screenSize() const { return screenSize_; }
  // 1080 x 1920 until the app sets the real window size; a size that is not positive is refused.
  void SetScreenSize(Vector2 size);
  // The canvas scaler's rule: window pixels per canvas unit.
  static float ScaleFactorFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight);
  Rect ToTopDown(Rect screenRect) const;
  Vector2 ToTopDown(Vector2 screenPoint) const;
  Vector2 FromTopDown(Vector2 topDownPoint) const;

  // ---- Pointer events from the device layer, handled in the input phase ----
  void QueuePointer(const PointerInput& event);
  // What is queued for this frame's delivery; a replay drops the live events and queues its own.
  const std::vector<PointerInput>& queuedPointers() const { return queue_; }
  void DropQueuedPointers() { queue_.clear(); }
  // A pointer must move beyond this many canvas units from where it went down before a drag
  // target takes it as a drag (and the press target loses its click).
  float dragThreshold = 20.0f;

  // ---- Queries ----
  // The topmost raycast-target graphic under a window point among active, enabled graphics of
  // active overlay canvases; empty when none.
  UiRaycastHit Raycast(Vector2 screenPoint) const;
  // Every active, enabled graphic of every active canvas, in painting order: canvases by sort
  // order then creation, within a canvas parents before children and earlier siblings first.
  std::vector<UiDrawItem> DrawList() const;
  // True while a pointer that went down on this handler is held and has not turned into a drag.
  bool IsPressed(const PointerHandler& handler) const;
  InputField* focusedInputField() const { return focused_.get(); }
  // The last button pressed by pointer or key, or moved to by the keys, while its object is
  // active; null otherwise.
  Button* focusedButton() const;
  // What Enter and Space would press now: the focused button when it is one of the focus
  // candidates, else the topmost (last drawn) default button among them, else none.
  Button* SubmitTarget() const;
  // The buttons focus moves among, in painting order: the interactable buttons of the topmost
  // active panel, or of every active canvas when no panel is up.
  std::vector<Button*> FocusCandidates() const;
  // The topmost active, enabled Panel; null when none.
  Panel* TopPanel() const;
  // True after a key that works the focus (arrows, Tab, the d-pad, Enter, Space, Escape, the
  // pad's A and B) until a pointer goes down: the painter shows the focus only then.
  bool focusVisible() const { return focusVisible_; }

  // ---- Keys ----
  // Called when Escape (or the pad's B) is pressed and no active panel has a close button. The
  // game decides what that means (ask before quitting, pause a round); nothing happens when empty.
  std::function<void()> onEscapeWithoutPanel;
  int pointersDown() const { return static_cast<int>(pointers_.size()); }

  // ---- Entry points for tests (and the app's autopilot) ----
  // Calls the button's listeners as a completed tap would (ending a focused field's edit first),
  // if it is active, enabled and interactable; otherwise logs a warning and does nothing. No
  // raycast.
  void Click(Button& button);
  // Told of every button Click presses, just before its listeners run (a recording keeps them).
  std::function<void(Button&)> onClick;
  // Down and up at once, at a point in reference pixels: canvas units of a width-matched canvas
  // (the default), which at the default window size are window pixels too. Full raycast.
  void Tap(Vector2 referencePixels);
  // Down and up at once at the centre of a rect's window rect. Full raycast: whatever covers the
  // centre gets the tap.
  void Tap(const RectTransform& target);
  // A pointer's events delivered at once, in reference pixels as for Tap.
  void PointerDown(Vector2 referencePixels, int pointerId = 0);
  void PointerMove(Vector2 referencePixels, int pointerId = 0);
  void PointerUp(Vector2 referencePixels, int pointerId = 0);
  Vector2 ReferenceToScreen(Vector2 referencePixels) const;
  // Every floating joystick reports exactly these axes (each clamped to -1..1), as if held, until
  // set again or cleared.
  void SetJoystick(float horizontal, float vertical);
  void ClearJoystick() { joystickOverride_.reset(); }
  std::optional<Vector2> joystickOverride() const { return joystickOverride_; }

  // ---- Used by the widgets ----
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  // Ends the edit of the field that had focus (if another) and gives the focus to this one.
  void SetFocus(InputField* field);
  void ClearFocus(const InputField& field);
  // Buttons call this when pressed; null clears the focus.
  void SetFocusedButton(Button* button) { focusedButton_ = button; }

 private:
  struct PointerState {
    int id = 0;
    Ref<PointerHandler> press;
    Ref<PointerHandler> drag;
    float canvasScale = 1.0f;  // window pixels per canvas unit where it went down
    Vector2 downPosition;
    Vector2 lastPosition;
    bool dragging = false;
    bool clickEligible = false;
  };
  struct Entry {
    Graphic* graphic;
    Canvas* canvas;
    RectTransform::Layout layout;
    bool clipped;
    Rect clip;  // canvas units
  };

  // Queued events go first, so that events delivered at once keep their order after them.
  void DeliverQueued();
  void Deliver(const PointerInput& event);
  void HandleDown(int id, Vector2 position);
  void HandleMove(int id, Vector2 position);
  void HandleUp(int id, Vector2 position);
  PointerState* FindPointer(int id);
  // Canvases to walk, in painting order; overlays only when asked.
  std::vector<Canvas*> SortedCanvases(bool overlaysOnly) const;
  void Collect(Canvas& canvas, std::vector<Entry>& out) const;
  void Visit(GameObject& object, Canvas& canvas, const RectTransform::Layout& parent, bool clipped, Rect clip,
             bool isRoot, std::vector<Entry>& out) const;
  static PointerHandler* FindHandler(const Graphic& hit, bool clicks);
  void HandleKeys();
  void Submit();
  void Escape();
  // A new top panel (or none) puts the focus on its default button.
  void FollowFocusScope();
  // Moves the focus to the nearest candidate whose centre lies in `direction` (window axes, y up)
  // from the focused one; stays when there is none.
  void MoveFocus(Vector2 direction);
  // Moves the focus to the next (or previous) candidate in creation order, wrapping around.
  void StepFocus(int step);
  // Components of type T on active objects of active canvases, in painting order (the last one
  // is drawn on top).
  template <class T>
  std::vector<T*> ActiveInPaintOrder() const;

  Engine& engine_;
  Vector2 screenSize_ = kReferenceResolution;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<PointerInput> queue_;
  std::vector<PointerState> pointers_;
  Ref<InputField> focused_;
  Ref<Button> focusedButton_;
  Ref<Panel> focusScope_;
  bool focusVisible_ = false;
  std::optional<Vector2> joystickOverride_;
};

}  // namespace platform
