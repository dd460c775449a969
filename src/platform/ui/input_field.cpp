/*
 * Text changes go through Assign, which cuts, compares, stores and refreshes the two shown
 * objects; SetText adds the event when Assign reports a change. Focus is recorded both in focused_
 * and in UiSystem, so the methods that take or drop it update the two together.
 */
#include "platform/ui/input_field.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// The length in bytes of the first `limit` UTF-8 code points of text.
std::size_t PrefixOfCodePoints(std::string_view text, int limit) {
  std::size_t at = 0;
  // Each round passes one whole code point: for "é!" with limit 1, the first byte moves at to 1
  // and its continuation byte to 2.
  for (int count = 0; at < text.size() && count < limit; ++count) {
    ++at;
    // Continuation bytes (10xxxxxx) belong to the code point before them.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}
}  // namespace

bool InputField::Assign(std::string_view value) {
  // Cut before comparing, so typing into a full field compares equal and raises no event.
  if (characterLimit_ > 0) value = value.substr(0, PrefixOfCodePoints(value, characterLimit_));
  if (value == text_) return false;
  // value may be a view of text_ itself, as from SetCharacterLimit, so a separate string is built
  // first.
  text_ = std::string(value);
  Refresh();
  return true;
}

void InputField::Refresh() {
  if (Text* shown = textComponent.get()) shown->text = text_;
  if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

void InputField::SetText(std::string_view value) {
  if (Assign(value)) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  Assign(value);
}

void InputField::SetCharacterLimit(int limit) {
  if (limit < 0) {
    engine().log().Error(fmt::format("InputField \"{}\": character limit {} is negative; kept {}",
                                     gameObject().name(), limit, characterLimit_));
    return;
  }
  characterLimit_ = limit;
  SetText(text_);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) {
    engine().log().Error(
        fmt::format("InputField \"{}\": cannot take focus while inactive, disabled or not interactable",
                    gameObject().name()));
    return;
  }
  if (focused_) return;
  engine().GetOrAddSystem<UiSystem>().SetFocus(this);
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a listener that ends the edit again returns at the check
  // above instead of running onEndEdit twice.
  focused_ = false;
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->ClearFocus(*this);
  onEndEdit.Invoke(text_);
}

void InputField::Awake() {
  Refresh();
}

void InputField::OnDisable() {
  if (!focused_) return;
  focused_ = false;
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->ClearFocus(*this);
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) ActivateInputField();
}

}  // namespace platform
