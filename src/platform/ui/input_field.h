#pragma once
// InputField: a line of text the player types (the player's name). A tap on it gives it focus,
// a tap anywhere else ends the edit; while it has focus the painter edits the text through
// SetText, and ending the edit reports the final text to onEndEdit.

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace platform {

class InputField final : public PointerHandler {
 public:
  // Shows the text; kept up to date by the field.
  Ref<Text> textComponent;
  // Shown (enabled) only while the text is empty.
  Ref<Text> placeholder;
  bool interactable = true;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cuts the text to the character limit; onValueChanged runs when the text changed.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);
  // In characters (UTF-8 code points, never a split one); 0 means no limit. Lowering it cuts
  // the current text, with onValueChanged.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isFocused() const { return focused_; }
  // Gives this field the focus (ending any other field's edit). Refused, with a log line, for a
  // field that is inactive, disabled or not interactable.
  void ActivateInputField();
  // Ends the edit: drops the focus and calls onEndEdit with the text. Nothing without focus.
  void DeactivateInputField();

  void Awake() override;
  // A field that goes away mid-edit drops its focus without onEndEdit: its listeners may belong
  // to a panel that is being torn down.
  void OnDisable() override;
  bool handlesClicks() const override { return true; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  bool Assign(std::string_view value);
  void Refresh();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
};

}  // namespace platform
