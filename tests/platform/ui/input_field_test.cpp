// Input fields: focus by tap, ending the edit, the character limit and the placeholder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// A name field with its text and placeholder, a second field, and a button.
struct FieldRig {
  Harness harness;
  InputField* name = nullptr;
  InputField* other = nullptr;
  Text* shown = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> events;
  int buttonClicks = 0;

  FieldRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      Canvas& canvas = uitest::MakeCanvas(engine);
      name = &MakeField(engine, canvas.transform(), "name", {100, 1000, 880, 140});
      other = &MakeField(engine, canvas.transform(), "other", {100, 700, 880, 140});
      GameObject& textObject = engine.CreateGameObject("text");
      textObject.transform().SetParent(&name->transform(), false);
      textObject.AddComponent<RectTransform>().Stretch();
      shown = &textObject.AddComponent<Text>();
      GameObject& hintObject = engine.CreateGameObject("placeholder");
      hintObject.transform().SetParent(&name->transform(), false);
      hintObject.AddComponent<RectTransform>().Stretch();
      hint = &hintObject.AddComponent<Text>();
      hint->text = "Your name";
      name->textComponent = shown;
      name->placeholder = hint;
      Button& ok = uitest::MakeButton(engine, canvas.transform(), "ok", {100, 200, 400, 140}, &buttonClicks);
      ok.onClick.AddListener([this] { events.push_back("click"); });
    });
    harness.LoadScene(0);
    name->onValueChanged.AddListener([this](const std::string& t) { events.push_back("changed " + t); });
    name->onEndEdit.AddListener([this](const std::string& t) { events.push_back("end name " + t); });
    other->onEndEdit.AddListener([this](const std::string& t) { events.push_back("end other " + t); });
  }
  static InputField& MakeField(Engine& engine, Transform& parent, std::string label, Rect r) {
    return uitest::MakeImage(engine, parent, std::move(label), r).gameObject().AddComponent<InputField>();
  }
  UiSystem& ui() { return uitest::Ui(harness.Engine()); }
};

TEST(InputFieldFocus, ATapFocusesAndATapElsewhereEndsTheEditWithTheText) {
  FieldRig rig;
  rig.ui().Tap({500, 1050});
  EXPECT_TRUE(rig.name->isFocused());
  EXPECT_EQ(rig.ui().focusedInputField(), rig.name);
  rig.name->SetText("Bob");
  rig.ui().Tap({500, 1050});  // tapping the field being edited keeps the edit going
  EXPECT_TRUE(rig.name->isFocused());

  rig.ui().Tap({200, 250});  // the button: the edit ends first, then the button clicks
  EXPECT_FALSE(rig.name->isFocused());
  EXPECT_EQ(rig.ui().focusedInputField(), nullptr);
  EXPECT_EQ(rig.events, (std::vector<std::string>{"changed Bob", "end name Bob", "click"}));

  rig.events.clear();
  rig.ui().Tap({500, 1050});
  rig.ui().Tap({1000, 1800});  // empty space ends it too
  EXPECT_EQ(rig.events, (std::vector<std::string>{"end name Bob"}));

  rig.events.clear();
  rig.other->ActivateInputField();
  rig.ui().Click(*rig.harness.Engine().Find("ok")->GetComponent<Button>());  // as a tap on it would
  EXPECT_EQ(rig.events, (std::vector<std::string>{"end other ", "click"}));
}

TEST(InputFieldFocus, FocusMovesFromFieldToFieldEndingTheFirstEdit) {
  FieldRig rig;
  rig.name->ActivateInputField();
  rig.other->ActivateInputField();
  EXPECT_FALSE(rig.name->isFocused());
  EXPECT_TRUE(rig.other->isFocused());
  rig.other->DeactivateInputField();
  rig.other->DeactivateInputField();  // nothing left to end
  EXPECT_EQ(rig.events, (std::vector<std::string>{"end name ", "end other "}));
}

TEST(InputFieldFocus, TheTextKeepsToTheLimitInWholeCharactersAndDrivesItsLabels) {
  FieldRig rig;
  EXPECT_TRUE(rig.hint->enabled());
  rig.name->SetCharacterLimit(5);
  rig.name->SetText("Zoë the Great");  // ë is two bytes
  EXPECT_EQ(rig.name->text(), "Zoë t");
  EXPECT_EQ(rig.shown->text, "Zoë t");
  EXPECT_FALSE(rig.hint->enabled());
  rig.name->SetText("Zoë t");  // no change, no event
  rig.name->SetTextWithoutNotify("Ann");
  EXPECT_EQ(rig.shown->text, "Ann");
  rig.name->SetCharacterLimit(2);
  EXPECT_EQ(rig.name->text(), "An");
  rig.name->SetText("");
  EXPECT_TRUE(rig.hint->enabled());
  EXPECT_EQ(rig.events, (std::vector<std::string>{"changed Zoë t", "changed An", "changed "}));

  rig.name->SetCharacterLimit(-1);
  EXPECT_EQ(rig.name->characterLimit(), 2);
  EXPECT_TRUE(rig.harness.Engine().log().Contains("character limit -1 is negative"));
}

TEST(InputFieldFocus, FieldsThatCannotBeEditedTakeNoFocusAndOneThatGoesAwayDropsIt) {
  FieldRig rig;
  rig.name->interactable = false;
  rig.ui().Tap({500, 1050});
  rig.name->ActivateInputField();
  EXPECT_FALSE(rig.name->isFocused());
  EXPECT_TRUE(rig.harness.Engine().log().Contains("cannot take focus"));

  rig.other->ActivateInputField();
  rig.other->gameObject().SetActive(false);
  EXPECT_FALSE(rig.other->isFocused());
  EXPECT_EQ(rig.ui().focusedInputField(), nullptr);
  EXPECT_TRUE(rig.events.empty()) << "a field switched off mid-edit reports no end of edit";
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
