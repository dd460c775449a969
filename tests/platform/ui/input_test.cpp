// Keyboard and gamepad state: held keys, one-frame edges, and bad values.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/testing/harness.h"
#include "platform/ui/input.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// What Update saw of one key, frame by frame.
class KeyWatcher : public Behaviour {
 public:
  // Tests set this before the frames they measure. Update reads it afresh each frame, so changing
  // it after the rig is built is enough to watch another key.
  KeyCode key = KeyCode::Escape;
  // Update pushes one entry to each per frame, so the same index in all three is the same frame,
  // and the length is the number of frames stepped since the last clear.
  std::vector<bool> downs, helds, ups;
  void Update() override {
    const Input& input = engine().GetOrAddSystem<Input>();
    downs.push_back(input.GetKeyDown(key));
    helds.push_back(input.GetKey(key));
    ups.push_back(input.GetKeyUp(key));
  }
};

// The scene callback captures this and writes watcher through it, so a rig has to stay at the
// address where it was built.
struct InputRig {
  Harness harness;
  KeyWatcher* watcher = nullptr;
  InputRig() {
    harness.RegisterScene(0, [this](Engine& engine) {
      watcher = &engine.CreateGameObject("watcher").AddComponent<KeyWatcher>();
    });
    harness.LoadScene(0);
    harness.Step();  // the watcher starts
    // Drops what the start-up frame recorded, which was for the default key, so that index 0 is
    // the first frame a test steps itself.
    watcher->downs.clear();
    watcher->helds.clear();
    watcher->ups.clear();
  }
  Input& input() { return harness.Engine().GetOrAddSystem<Input>(); }
};

TEST(InputState, EdgesLastOneFrameForEveryKeyTheGameUses) {
  const std::vector<KeyCode> keys = {
      KeyCode::W,         KeyCode::A,         KeyCode::S,          KeyCode::D,     KeyCode::UpArrow,
      KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Space, KeyCode::Return,
      KeyCode::Escape,    KeyCode::F1,        KeyCode::F12};
  // A new rig for each key keeps one key's held state and recordings out of the next key's lists.
  for (KeyCode key : keys) {
    SCOPED_TRACE(static_cast<int>(key));
    InputRig rig;
    rig.watcher->key = key;
    rig.input().SetKey(key, true);
    rig.harness.Step();
    rig.input().SetKey(key, true);  // the system's key repeat is not a new press
    rig.harness.Step();
    rig.input().SetKey(key, false);
    rig.harness.Step();
    rig.harness.Step();
    // The four entries are the press, the repeat, the release and an idle frame. Down is true only
    // in the first and up only in the third, while held covers the first two.
    EXPECT_EQ(rig.watcher->downs, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(rig.watcher->helds, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(rig.watcher->ups, (std::vector<bool>{false, false, true, false}));
  }
}

TEST(InputState, ATapBetweenTwoFramesIsStillSeen) {
  InputRig rig;
  rig.input().SetKey(KeyCode::Escape, true);
  rig.input().SetKey(KeyCode::Escape, false);
  // Both changes arrive before this single frame. It reports the down and the up edge together,
  // yet the key is not held, since the last state set was up.
  rig.harness.Step();
  EXPECT_EQ(rig.watcher->downs, std::vector<bool>{true});
  EXPECT_EQ(rig.watcher->helds, std::vector<bool>{false});
  EXPECT_EQ(rig.watcher->ups, std::vector<bool>{true});
}

TEST(InputState, GamepadButtonsAndStickAndLettingGoOfEverything) {
  InputRig rig;
  Input& input = rig.input();
  input.SetGamepadButton(GamepadButton::A, true);
  input.SetKey(KeyCode::W, true);
  input.SetGamepadStick(0.3f, 0.4f);
  EXPECT_FALSE(input.GetButton(GamepadButton::A)) << "the frame's view changes at the input phase";
  rig.harness.Step();
  EXPECT_TRUE(input.GetButtonDown(GamepadButton::A));
  EXPECT_TRUE(input.GetButton(GamepadButton::A));
  EXPECT_EQ(input.gamepadLeftStick(), (Vector2{0.3f, 0.4f}));
  // W alone points to positive y, with no sideways part.
  EXPECT_EQ(input.KeyboardDirection(), (Vector2{0, 1}));

  input.ReleaseAll();  // the window lost focus
  // Letting go shows at the next frame, as presses do, and it leaves up edges for both the button
  // and the key instead of silently clearing them.
  rig.harness.Step();
  EXPECT_TRUE(input.GetButtonUp(GamepadButton::A));
  EXPECT_FALSE(input.GetButton(GamepadButton::A));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
  EXPECT_EQ(input.gamepadLeftStick(), Vector2::zero());
  EXPECT_EQ(input.KeyboardDirection(), Vector2::zero());

  input.SetCursorVisible(false);
  EXPECT_FALSE(input.cursorVisible());
}

TEST(InputState, ValuesOutsideTheKeysAndNumbersThatAreNotAreRefused) {
  InputRig rig;
  Input& input = rig.input();
  input.SetKey(static_cast<KeyCode>(999), true);
  EXPECT_FALSE(input.GetKey(static_cast<KeyCode>(-1)));
  EXPECT_FALSE(input.GetButtonDown(static_cast<GamepadButton>(42)));
  // One bad component refuses the whole pair: the valid 0.5 is not kept either, and the stick
  // stays at zero.
  input.SetGamepadStick(std::numeric_limits<float>::quiet_NaN(), 0.5f);
  rig.harness.Step();
  EXPECT_EQ(input.gamepadLeftStick(), Vector2::zero());
  // Refusals don't throw: a bad query answers false, a bad setter changes nothing, and each leaves
  // a message naming the call and the number.
  const Log& log = rig.harness.Engine().log();
  EXPECT_TRUE(log.Contains("Input::SetKey: 999 is not a key"));
  EXPECT_TRUE(log.Contains("Input::GetKey: -1 is not a key"));
  EXPECT_TRUE(log.Contains("Input::GetButtonDown: 42 is not a gamepad button"));
  EXPECT_TRUE(log.Contains("not a finite number"));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
