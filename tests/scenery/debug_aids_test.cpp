// The debug aids every scene carries: the cursor toggle on keys 1 and 2 (key 2 winning a frame
// with both), fed through SDL's event queue and kept across scene loads; the F1 debug panel with
// its restart button, which starts over from the boot scene; and the on-screen log.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/text.h"
#include "scenery/debug_overlay.h"
#include "scenery/game_debugger.h"
#include "scenery/recording_video_helper.h"
#include "scenes/arenas.h"
#include "support/sdl_events.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using UI::CursorMode;
using UI::RecordingVideoHelper;

namespace {

// Scene 0 and scene 1 are both the persistent services, as the boot scene and an arena bring
// them: the second load brings a second copy of each.
class DebugAids : public testing_support::SdlDriven<> {
 protected:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    harness->RegisterScene(0, scenes::BuildPersistentServices);
    harness->RegisterScene(1, scenes::BuildPersistentServices);
    harness->LoadScene(0);
    AttachInput();
    Frame();
  }
  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      devices->PumpEvents();
      harness->Step();
    }
  }
  void Key(SDL_Scancode key, bool down) { Push(testing_support::KeyEvent(key, down)); }
  Input& input() { return harness->Engine().GetOrAddSystem<Input>(); }
  GameObject& Panel() { return *DebugOverlay::Instance->panel; }
};

// One frame's key events, and the cursor the frame leaves.
struct KeyFrame {
  std::vector<std::pair<SDL_Scancode, bool>> keys;
  CursorMode after;
};
struct CursorCase {
  const char* name;
  std::vector<KeyFrame> frames;
};
void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class CursorToggle : public DebugAids, public ::testing::WithParamInterface<CursorCase> {};

constexpr SDL_Scancode k1 = SDL_SCANCODE_1;
constexpr SDL_Scancode k2 = SDL_SCANCODE_2;

TEST_P(CursorToggle, KeyOneHidesKeyTwoShowsAndTwoWinsAFrameWithBoth) {
  int frame = 0;
  for (const KeyFrame& f : GetParam().frames) {
    ++frame;
    for (const auto& [key, down] : f.keys) Key(key, down);
    Frame();
    ASSERT_TRUE(RecordingVideoHelper::Instance);
    EXPECT_EQ(RecordingVideoHelper::Instance->cursorMode, f.after) << "frame " << frame;
    const bool visible = f.after == CursorMode::Visible;
    EXPECT_EQ(input().cursorVisible(), visible) << "frame " << frame;
    // The device layer shows or hides SDL's cursor at its next pump.
    devices->PumpEvents();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), visible ? SDL_ENABLE : SDL_DISABLE) << "frame " << frame;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CursorToggle,
    ::testing::Values(
        CursorCase{"OneHidesAndStaysHidden",
                   {{{{k1, true}}, CursorMode::Hidden}, {{{k1, false}}, CursorMode::Hidden}, {{}, CursorMode::Hidden}}},
        CursorCase{"TwoShowsAgain",
                   {{{{k1, true}, {k1, false}}, CursorMode::Hidden}, {{{k2, true}}, CursorMode::Visible}}},
        CursorCase{"BothInOneFrameShows", {{{{k1, true}, {k2, true}}, CursorMode::Visible}}},
        CursorCase{"TwoBeforeOneInOneFrameStillShows",
                   {{{{k1, true}, {k1, false}}, CursorMode::Hidden},
                    {{{k2, true}, {k1, true}}, CursorMode::Visible}}},
        // Only a press counts: key 1 held down does not hide the cursor again after key 2.
        CursorCase{"AHeldOneDoesNotHideAgain",
                   {{{{k1, true}}, CursorMode::Hidden}, {{{k2, true}}, CursorMode::Visible}, {{}, CursorMode::Visible}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugAids, TheCursorToggleOutlivesSceneLoadsAndStaysSingle) {
  if (IsSkipped()) return;
  Key(k1, true);
  Frame();
  const RecordingVideoHelper* first = RecordingVideoHelper::Instance.get();
  harness->Engine().LoadScene(1);
  Frame(2);
  const auto helpers = harness->Engine().FindObjectsOfType<RecordingVideoHelper>();
  ASSERT_EQ(helpers.size(), 1u);
  EXPECT_EQ(helpers.front(), first);
  EXPECT_EQ(RecordingVideoHelper::Instance.get(), first);
  EXPECT_FALSE(input().cursorVisible());
  Key(k1, false);
  Key(k2, true);
  Frame();
  EXPECT_TRUE(input().cursorVisible()) << "the helper kept after the load no longer hears key 2";
}

TEST_F(DebugAids, FOneShowsThePanelWhoseRestartButtonGoesBackToTheBootScene) {
  if (IsSkipped()) return;
  ASSERT_TRUE(DebugOverlay::Instance);
  harness->Engine().LoadScene(1);
  Frame();
  ASSERT_EQ(harness->Engine().activeSceneIndex(), 1);
  ASSERT_EQ(harness->Engine().FindObjectsOfType<DebugOverlay>().size(), 1u);
  EXPECT_FALSE(Panel().activeInHierarchy());
  Key(SDL_SCANCODE_F1, true);
  Key(SDL_SCANCODE_F1, false);
  Frame();
  ASSERT_TRUE(Panel().activeInHierarchy());

  Button* restart = Panel().GetComponentInChildren<Button>();
  ASSERT_NE(restart, nullptr);
  harness->Click(*restart);
  Frame();
  EXPECT_EQ(harness->Engine().activeSceneIndex(), 0);
  EXPECT_EQ(harness->Engine().FindObjectsOfType<DebugOverlay>().size(), 1u);

  Key(SDL_SCANCODE_F1, true);
  Frame();
  EXPECT_FALSE(Panel().activeInHierarchy());
}

TEST_F(DebugAids, TheLogShowsEveryLineGivenOnItsOwnLine) {
  if (IsSkipped()) return;
  ASSERT_TRUE(GameDebugger::instance);
  GameDebugger::instance->DisplayLog("tile 12 sank");
  GameDebugger::instance->DisplayLog("");
  GameDebugger::instance->DisplayLog("bot 3 fell");
  ASSERT_TRUE(GameDebugger::instance->debuggerText);
  EXPECT_EQ(GameDebugger::instance->debuggerText->text, "tile 12 sank\n\nbot 3 fell\n");
  // A reload's copy of the overlay does not take over the log.
  harness->Engine().LoadScene(1);
  Frame(2);
  ASSERT_TRUE(GameDebugger::instance);
  GameDebugger::instance->DisplayLog("after");
  EXPECT_EQ(GameDebugger::instance->debuggerText->text, "tile 12 sank\n\nbot 3 fell\nafter\n");
  EXPECT_TRUE(GameDebugger::instance->debuggerText->gameObject().transform().IsChildOf(
      DebugOverlay::Instance->transform()));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
