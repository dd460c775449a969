#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_mask.h"

namespace platform {

namespace {
bool Usable(const PointerHandler* handler) {
  return handler && handler->isActiveAndEnabled();
}

Rect Intersect(Rect a, Rect b) {
  const float xMin = std::max(a.xMin(), b.xMin());
  const float yMin = std::max(a.yMin(), b.yMin());
  const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
  const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
  return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

Rect Scaled(Rect r, float s) {
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

// ---------------------------------------------------------------- the window

void UiSystem::SetScreenSize(Vector2 size) {
  if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    engine_.log().Error(fmt::format("UiSystem::SetScreenSize: {} x {} is not a window size; kept {} x {}",
                                    size.x, size.y, screenSize_.x, screenSize_.y));
    return;
  }
  screenSize_ = size;
}

float UiSystem::ScaleFactorFor(Vector2 screenSize, Vector2 referenceResolution, float matchWidthOrHeight) {
  if (!(screenSize.x > 0 && screenSize.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0))
    return 1.0f;
  // Mixing in log space makes a window twice as wide and half as tall as the reference come out
  // at 1 for an even match, where a plain average would not.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  const float match = std::isnan(matchWidthOrHeight) ? 0.0f : Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

Rect UiSystem::ToTopDown(Rect screenRect) const {
  return {screenRect.x, screenSize_.y - screenRect.yMax(), screenRect.width, screenRect.height};
}

Vector2 UiSystem::ToTopDown(Vector2 screenPoint) const {
  return {screenPoint.x, screenSize_.y - screenPoint.y};
}

Vector2 UiSystem::FromTopDown(Vector2 topDownPoint) const {
  return {topDownPoint.x, screenSize_.y - topDownPoint.y};
}

Vector2 UiSystem::ReferenceToScreen(Vector2 referencePixels) const {
  return referencePixels * ScaleFactorFor(screenSize_, kReferenceResolution, 0.0f);
}

// ---------------------------------------------------------------- canvases and graphics

void UiSystem::RegisterCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::SortedCanvases(bool overlaysOnly) const {
  std::vector<Canvas*> sorted;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (overlaysOnly && !c->isOverlay()) continue;
    sorted.push_back(c);
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return sorted;
}

void UiSystem::Collect(Canvas& canvas, std::vector<Entry>& out) const {
  const RectTransform* root = canvas.rectTransform();
  if (!root) return;
  Visit(canvas.gameObject(), canvas, root->RootLayout(), false, {}, true, out);
}

void UiSystem::Visit(GameObject& object, Canvas& canvas, const RectTransform::Layout& parent, bool clipped,
                     Rect clip, bool isRoot, std::vector<Entry>& out) const {
  if (!object.activeInHierarchy()) return;
  // A canvas further down is a root of its own, drawn in its own turn.
  if (!isRoot && object.GetComponent<Canvas>()) return;
  RectTransform::Layout layout = parent;
  // An object without a RectTransform lays its children out in its layout parent's rect.
  if (!isRoot) {
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) layout = rt->LayoutIn(parent);
  }
  if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
    clip = clipped ? Intersect(clip, layout.canvasRect()) : layout.canvasRect();
    clipped = true;
  }
  for (Graphic* g : object.GetComponents<Graphic>()) {
    if (g->isActiveAndEnabled()) out.push_back({g, &canvas, layout, clipped, clip});
  }
  // A copy: nothing here should change the hierarchy, but a stale iterator must never be possible.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) Visit(child->gameObject(), canvas, layout, clipped, clip, false, out);
}

UiRaycastHit UiSystem::Raycast(Vector2 screenPoint) const {
  std::vector<Entry> entries;
  for (Canvas* canvas : SortedCanvases(true)) Collect(*canvas, entries);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->graphic->raycastTarget) continue;
    const Vector2 point = screenPoint / it->canvas->scaleFactor();
    if (it->clipped && !it->clip.Contains(point)) continue;
    if (it->layout.canvasRect().Contains(point)) return {it->graphic, it->canvas};
  }
  return {};
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
  std::vector<Entry> entries;
  for (Canvas* canvas : SortedCanvases(false)) Collect(*canvas, entries);
  std::vector<UiDrawItem> items;
  items.reserve(entries.size());
  const Button* focus = focusVisible_ ? SubmitTarget() : nullptr;
  for (const Entry& e : entries) {
    UiDrawItem item;
    item.canvas = e.canvas;
    item.graphic = e.graphic;
    item.canvasRect = e.layout.canvasRect();
    const float s = e.canvas->isOverlay() ? e.canvas->scaleFactor() : 1.0f;
    item.screenRect = Scaled(item.canvasRect, s);
    item.scale = e.layout.scale;
    item.color = e.graphic->color;
    // The button this graphic shows: on its own object or above, usually its own.
    for (const Transform* t = &e.graphic->transform(); t; t = t->parent()) {
      const Button* button = t->gameObject().GetComponent<Button>();
      if (button && button->targetGraphic.get() == e.graphic) {
        item.buttonState = button->state();
        item.color = item.color * button->tint();
        item.focused = focus && button == focus;
        break;
      }
      if (t->gameObject().GetComponent<Canvas>()) break;
    }
    item.clipped = e.clipped;
    if (e.clipped) {
      item.clipCanvasRect = e.clip;
      item.clipScreenRect = Scaled(e.clip, s);
    }
    items.push_back(item);
  }
  return items;
}

PointerHandler* UiSystem::FindHandler(const Graphic& hit, bool clicks) {
  for (const Transform* t = &hit.transform(); t; t = t->parent()) {
    for (PointerHandler* h : t->gameObject().GetComponents<PointerHandler>()) {
      if (!h->isActiveAndEnabled()) continue;
      if (clicks ? h->handlesClicks() : h->handlesDrags()) return h;
    }
    // Events stay within the canvas that was hit.
    if (t->gameObject().GetComponent<Canvas>()) break;
  }
  return nullptr;
}

bool UiSystem::IsPressed(const PointerHandler& handler) const {
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [&](const PointerState& p) { return p.clickEligible && p.press.get() == &handler; });
}

// ---------------------------------------------------------------- pointers

void UiSystem::QueuePointer(const PointerInput& event) {
  queue_.push_back(event);
}

void UiSystem::ReadInput() {
  DeliverQueued();
  HandleKeys();
}

void UiSystem::DeliverQueued() {
  // Handlers may queue more (an autopilot reacting to a tap); those wait for the next delivery.
  std::vector<PointerInput> batch;
  batch.swap(queue_);
  for (const PointerInput& event : batch) Deliver(event);
}

void UiSystem::Deliver(const PointerInput& event) {
  switch (event.phase) {
    case PointerPhase::Down:
      HandleDown(event.pointerId, event.screenPosition);
      break;
    case PointerPhase::Move:
      HandleMove(event.pointerId, event.screenPosition);
      break;
    case PointerPhase::Up:
      HandleUp(event.pointerId, event.screenPosition);
      break;
  }
}

UiSystem::PointerState* UiSystem::FindPointer(int id) {
  auto it =
      std::find_if(pointers_.begin(), pointers_.end(), [id](const PointerState& p) { return p.id == id; });
  return it == pointers_.end() ? nullptr : &*it;
}

void UiSystem::HandleDown(int id, Vector2 position) {
  if (FindPointer(id)) {
    engine_.log().Error(fmt::format("UiSystem: pointer {} went down again without going up; ignored", id));
    return;
  }
  PointerState state;
  state.id = id;
  state.downPosition = state.lastPosition = position;
  state.canvasScale = ScaleFactorFor(screenSize_, kReferenceResolution, 0.0f);
  if (const UiRaycastHit hit = Raycast(position)) {
    state.canvasScale = hit.canvas->scaleFactor();
    state.press = FindHandler(*hit.graphic, true);
    state.drag = FindHandler(*hit.graphic, false);
  }
  state.clickEligible = static_cast<bool>(state.press);
  // A player who reaches for the mouse or the screen no longer needs to see the key focus.
  focusVisible_ = false;
  const Ref<PointerHandler> press = state.press;
  const Ref<PointerHandler> drag = state.drag;
  pointers_.push_back(state);

  // A press anywhere but on the field being edited ends the edit, before anything else reacts.
  if (InputField* field = focused_.get(); field && press.get() != field) field->DeactivateInputField();

  const PointerEventData data{id, position, position};
  if (Usable(press.get())) press->OnPointerDown(data);
  if (Usable(drag.get()) && drag != press) drag->OnPointerDown(data);
}

void UiSystem::HandleMove(int id, Vector2 position) {
  PointerState* state = FindPointer(id);
  if (!state) return;
  state->lastPosition = position;
  const Ref<PointerHandler> drag = state->drag;
  if (!Usable(drag.get())) return;
  const PointerEventData data{id, position, state->downPosition};
  bool beginDrag = false;
  if (!state->dragging) {
    const float moved = Vector2::Distance(position, state->downPosition) / state->canvasScale;
    if (moved > dragThreshold) {
      state->dragging = true;
      state->clickEligible = false;
      beginDrag = true;
    }
  }
  const bool dragging = state->dragging;
  // From here on a handler may queue or deliver events and so move pointers_; state is not used.
  drag->OnPointerMove(data);
  if (beginDrag && Usable(drag.get())) drag->OnBeginDrag(data);
  if (dragging && Usable(drag.get())) drag->OnDrag(data);
}

void UiSystem::HandleUp(int id, Vector2 position) {
  PointerState* found = FindPointer(id);
  if (!found) {
    engine_.log().Error(fmt::format("UiSystem: pointer {} went up without going down; ignored", id));
    return;
  }
  if (found->lastPosition != position) HandleMove(id, position);
  found = FindPointer(id);
  if (!found) return;
  const PointerState state = *found;
  std::erase_if(pointers_, [id](const PointerState& p) { return p.id == id; });

  const PointerEventData data{id, position, state.downPosition};
  PointerHandler* drag = state.drag.get();
  PointerHandler* press = state.press.get();
  if (state.dragging && Usable(drag)) drag->OnEndDrag(data);
  if (Usable(drag) && drag != press) drag->OnPointerUp(data);
  if (Usable(press)) press->OnPointerUp(data);
  if (!state.clickEligible || !Usable(press)) return;
  // A click needs the pointer to come up over the same handler it went down on.
  const UiRaycastHit hit = Raycast(position);
  if (hit && FindHandler(*hit.graphic, true) == press) press->OnPointerClick(data);
}

// ---------------------------------------------------------------- focus

void UiSystem::SetFocus(InputField* field) {
  InputField* previous = focused_.get();
  if (previous == field) return;
  focused_ = field;
  if (previous) previous->DeactivateInputField();
}

void UiSystem::ClearFocus(const InputField& field) {
  if (focused_.get() == &field) focused_.Reset();
}

// ---------------------------------------------------------------- keys

namespace {
template <class T>
void CollectActive(GameObject& object, bool isRoot, std::vector<T*>& out) {
  if (!object.activeInHierarchy()) return;
  // A canvas further down is walked in its own turn, as it is painted.
  if (!isRoot && object.GetComponent<Canvas>()) return;
  for (T* c : object.GetComponents<T>()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) CollectActive(child->gameObject(), false, out);
}
}  // namespace

template <class T>
std::vector<T*> UiSystem::ActiveInPaintOrder() const {
  std::vector<T*> out;
  for (Canvas* canvas : SortedCanvases(false)) CollectActive(canvas->gameObject(), true, out);
  return out;
}

Button* UiSystem::focusedButton() const {
  Button* button = focusedButton_.get();
  return button && button->gameObject().activeInHierarchy() ? button : nullptr;
}

Panel* UiSystem::TopPanel() const {
  const std::vector<Panel*> panels = ActiveInPaintOrder<Panel>();
  return panels.empty() ? nullptr : panels.back();
}

std::vector<Button*> UiSystem::FocusCandidates() const {
  std::vector<Button*> buttons;
  if (Panel* panel = TopPanel()) {
    CollectActive(panel->gameObject(), true, buttons);
  } else {
    buttons = ActiveInPaintOrder<Button>();
  }
  std::erase_if(buttons, [](const Button* b) { return !b->IsInteractable(); });
  return buttons;
}

Button* UiSystem::SubmitTarget() const {
  const std::vector<Button*> candidates = FocusCandidates();
  if (Button* focused = focusedButton();
      focused && std::find(candidates.begin(), candidates.end(), focused) != candidates.end())
    return focused;
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if ((*it)->isDefault) return *it;
  }
  return nullptr;
}

void UiSystem::FollowFocusScope() {
  Panel* top = TopPanel();
  if (top == focusScope_.get()) return;
  focusScope_ = top;
  // Whatever was clicked before the panel came (or went) is not where the keys should start: the
  // new top's default button is.
  focusedButton_.Reset();
}

namespace {
std::optional<Vector2> CentreOf(const Button& button) {
  const RectTransform* rect = button.gameObject().GetComponent<RectTransform>();
  if (!rect) return std::nullopt;
  return rect->screenRect().center();
}
}  // namespace

void UiSystem::MoveFocus(Vector2 direction) {
  const std::vector<Button*> candidates = FocusCandidates();
  if (candidates.empty()) return;
  focusVisible_ = true;
  Button* current = SubmitTarget();
  const std::optional<Vector2> from = current ? CentreOf(*current) : std::nullopt;
  if (!from) {
    focusedButton_ = candidates.front();
    return;
  }
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* candidate : candidates) {
    if (candidate == current) continue;
    const std::optional<Vector2> to = CentreOf(*candidate);
    if (!to) continue;
    const Vector2 d = *to - *from;
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1.0f) continue;
    // Straying sideways costs more than going further: the button straight ahead wins over a
    // nearer one off to the side.
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    const float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  if (best) focusedButton_ = best;
}

void UiSystem::StepFocus(int step) {
  std::vector<Button*> order = FocusCandidates();
  if (order.empty()) return;
  focusVisible_ = true;
  std::sort(order.begin(), order.end(),
            [](const Button* a, const Button* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  const int n = static_cast<int>(order.size());
  const auto found = std::find(order.begin(), order.end(), SubmitTarget());
  // With nothing focused, Tab starts at the first button and Shift+Tab at the last.
  const int index = found == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(found - order.begin());
  focusedButton_ = order[static_cast<std::size_t>(((index + step) % n + n) % n)];
}

void UiSystem::HandleKeys() {
  const Input* input = engine_.GetSystem<Input>();
  if (!input) return;
  FollowFocusScope();
  const bool enter = input->GetKeyDown(KeyCode::Return);
  const bool space = input->GetKeyDown(KeyCode::Space);
  // The gamepad's A button is its Enter, and B its Escape.
  const bool padA = input->GetButtonDown(GamepadButton::A);
  if (InputField* field = focused_.get()) {
    // Enter ends the edit and Space is text: neither presses a button while a field is focused.
    if (enter || padA) field->DeactivateInputField();
  } else if (enter || space || padA) {
    // Once, even when both went down in the same frame.
    if (SubmitTarget()) focusVisible_ = true;
    Submit();
  } else {
    // A quick Shift+Tab can go down and up again between two frames: a Shift pressed this frame
    // counts as held.
    const auto held = [input](KeyCode key) { return input->GetKey(key) || input->GetKeyDown(key); };
    const bool shift = held(KeyCode::LeftShift) || held(KeyCode::RightShift);
    if (input->GetKeyDown(KeyCode::Tab)) StepFocus(shift ? -1 : 1);
    Vector2 direction;
    if (input->GetKeyDown(KeyCode::UpArrow) || input->GetButtonDown(GamepadButton::DPadUp)) {
      direction = {0, 1};
    } else if (input->GetKeyDown(KeyCode::DownArrow) || input->GetButtonDown(GamepadButton::DPadDown)) {
      direction = {0, -1};
    } else if (input->GetKeyDown(KeyCode::LeftArrow) || input->GetButtonDown(GamepadButton::DPadLeft)) {
      direction = {-1, 0};
    } else if (input->GetKeyDown(KeyCode::RightArrow) || input->GetButtonDown(GamepadButton::DPadRight)) {
      direction = {1, 0};
    }
    if (direction != Vector2::zero()) MoveFocus(direction);
  }
  if (input->GetKeyDown(KeyCode::Escape) || input->GetButtonDown(GamepadButton::B)) {
    if (InputField* field = focused_.get()) {
      // Escape leaves the field being typed into, and does nothing more.
      field->DeactivateInputField();
      return;
    }
    // Whatever Escape brings up is for a player at the keys: show where they stand on it.
    focusVisible_ = true;
    Escape();
  }
}

void UiSystem::Submit() {
  if (Button* target = SubmitTarget()) Click(*target);
}

void UiSystem::Escape() {
  const std::vector<Panel*> panels = ActiveInPaintOrder<Panel>();
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    Button* close = (*it)->closeButton.get();
    if (!close) continue;
    // The top panel takes Escape even while its close button is hidden or disabled: the key must
    // not reach a panel beneath it, nor quit.
    if (close->IsInteractable()) Click(*close);
    return;
  }
  // A copy: the callback may replace itself.
  if (const std::function<void()> callback = onEscapeWithoutPanel) callback();
}

// ---------------------------------------------------------------- entry points

void UiSystem::Click(Button& button) {
  if (!button.IsInteractable()) {
    engine_.log().Warning(
        fmt::format("UiSystem::Click: button \"{}\" is inactive, disabled or not interactable; "
                    "not clicked",
                    button.gameObject().name()));
    return;
  }
  // As a real tap would, pressing a button ends the edit of a focused field first.
  if (InputField* field = focused_.get()) field->DeactivateInputField();
  button.OnPointerClick(PointerEventData{});
}

void UiSystem::Tap(Vector2 referencePixels) {
  PointerDown(referencePixels);
  PointerUp(referencePixels);
}

void UiSystem::Tap(const RectTransform& target) {
  const Vector2 centre = target.screenRect().center();
  // Delivered in window pixels: the rect's own canvas may be scaled differently from the default.
  DeliverQueued();
  HandleDown(0, centre);
  HandleUp(0, centre);
}

void UiSystem::PointerDown(Vector2 referencePixels, int pointerId) {
  DeliverQueued();
  HandleDown(pointerId, ReferenceToScreen(referencePixels));
}

void UiSystem::PointerMove(Vector2 referencePixels, int pointerId) {
  DeliverQueued();
  HandleMove(pointerId, ReferenceToScreen(referencePixels));
}

void UiSystem::PointerUp(Vector2 referencePixels, int pointerId) {
  DeliverQueued();
  HandleUp(pointerId, ReferenceToScreen(referencePixels));
}

void UiSystem::SetJoystick(float horizontal, float vertical) {
  const auto axis = [](float v) { return std::isnan(v) ? 0.0f : Mathf::Clamp(v, -1.0f, 1.0f); };
  joystickOverride_ = Vector2{axis(horizontal), axis(vertical)};
}

}  // namespace platform
