// Escape and a lost window focus in the whole classic arena, through SDL's own event queue on the
// dummy video driver: the menu asks before quitting, a round pauses under the pause panel and
// resumes or goes back to the menu, the result panels ignore it, and each panel's focus starts on
// its main button.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/pause_menu.h"
#include "ui/quit_question.h"
#include "support/sdl_events.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using State = GameManager::GameState;

namespace {

class ClassicKeys : public testing_support::SdlDriven<> {
 public:
  void SetUp() override {
    StartSdl();
    if (IsSkipped()) return;
    harness = std::make_unique<Harness>();
    scenes::RegisterArena(harness->Engine(), scenes::Arena::Classic);
    harness->LoadScene(scenes::kBootScene);
    harness->StepSeconds(scenes::kBootSeconds + 1.1);
    AttachInput();
  }

  // One frame as the app runs it: SDL's queue, the pause it reports, then the engine's step.
  void Frame() {
    const SdlPumpResult pumped = devices->PumpEvents();
    if (pumped.pauseChanged) harness->Engine().NotifyApplicationPause(pumped.paused);
    harness->Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Tap(SDL_Scancode scancode) {
    for (const bool down : {true, false}) {
      Push(testing_support::KeyEvent(scancode, down));
      Frame();
    }
  }
  void ClickOn(const Button& button) {
    const Vector2 at = ui().ToTopDown(button.GetComponent<RectTransform>()->screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  void Focus(bool gained) {
    Push(testing_support::WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
  }
  // Start clicked with the mouse, then this many seconds of the countdown (3 s) and the game.
  void StartRound(double seconds) {
    ClickOn(*FindObjectOfType<Menu>()->startButton);
    Frames(static_cast<int>(seconds * 60));
  }
  // The buttons whose faces the draw list rings, as the painter reads it.
  std::vector<std::string> Ringed() {
    std::vector<std::string> names;
    for (const UiDrawItem& item : ui().DrawList()) {
      if (item.focused) names.push_back(item.graphic->gameObject().name());
    }
    return names;
  }
  UiSystem& ui() { return harness->Engine().GetOrAddSystem<UiSystem>(); }
  bool quit() { return harness->Engine().application().quitRequested(); }
  QuitQuestion& question() { return *FindObjectOfType<QuitQuestion>(); }
  PauseMenu& pause() { return *FindObjectOfType<PauseMenu>(); }
  double timeScale() { return harness->Engine().timeState().timeScale; }

};

TEST_F(ClassicKeys, EscapeOnTheMenuAsksAndOnlyYesQuits) {
  struct Case {
    const char* name;
    std::function<void(ClassicKeys&)> answer;
    bool quits;
  };
  const std::vector<Case> cases = {
      {"Enter on the focused no", [](ClassicKeys& t) { t.Tap(SDL_SCANCODE_RETURN); }, false},
      {"Escape again", [](ClassicKeys& t) { t.Tap(SDL_SCANCODE_ESCAPE); }, false},
      {"a click on no", [](ClassicKeys& t) { t.ClickOn(*t.question().noButton); }, false},
      {"left to yes and Enter",
       [](ClassicKeys& t) {
         t.Tap(SDL_SCANCODE_LEFT);
         t.Tap(SDL_SCANCODE_RETURN);
       },
       true},
      {"a click on yes", [](ClassicKeys& t) { t.ClickOn(*t.question().yesButton); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(question().asking());
    EXPECT_FALSE(quit()) << "Escape alone never quits";
    EXPECT_EQ(Ringed(), std::vector<std::string>{"No"}) << "the question starts on no";
    c.answer(*this);
    EXPECT_EQ(quit(), c.quits);
    if (!c.quits) {
      EXPECT_FALSE(question().asking());
      EXPECT_EQ(GameManager::Instance->State(), State::Menu);
    }
  }
}

TEST_F(ClassicKeys, EscapeInTheCountdownOrTheGamePausesUntilResumed) {
  struct Case {
    const char* name;
    double seconds;
    State state;
  };
  for (const Case& c : {Case{"countdown", 1.0, State::Countdawn}, Case{"game", 4.5, State::Game}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StartRound(c.seconds);
    ASSERT_EQ(GameManager::Instance->State(), c.state);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(Ringed().empty()) << "with no panel up in a round the arrows only steer";

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(pause().paused());
    EXPECT_TRUE(pause().panel->activeSelf());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_EQ(Ringed(), std::vector<std::string>{"Resume"}) << "not START, which was clicked";
    const float timer = GameManager::Instance->LevelTimer();
    Frames(240);
    EXPECT_EQ(GameManager::Instance->State(), c.state) << "the round stands still";
    EXPECT_EQ(GameManager::Instance->LevelTimer(), timer);

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(pause().paused());
    EXPECT_FALSE(pause().panel->activeSelf());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(quit());
  }
}

TEST_F(ClassicKeys, QuitToMenuReloadsTheRoundOnItsMenuWithTimeRunning) {
  StartRound(4.5);
  Tap(SDL_SCANCODE_ESCAPE);
  // By instance id: the fresh manager may be built where the old one stood.
  const std::uint64_t before = GameManager::Instance->GetInstanceID();
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Ringed(), std::vector<std::string>{"Settings"});
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Ringed(), std::vector<std::string>{"Quit to menu"});
  Tap(SDL_SCANCODE_RETURN);
  Frames(2);
  EXPECT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene);
  EXPECT_NE(GameManager::Instance->GetInstanceID(), before) << "a fresh round scene";
  EXPECT_EQ(GameManager::Instance->State(), State::Menu);
  EXPECT_TRUE(FindObjectOfType<Menu>()->panel->activeSelf());
  EXPECT_EQ(timeScale(), 1);
  EXPECT_FALSE(quit());
}

TEST_F(ClassicKeys, EscapeOnAResultPanelNeitherQuitsNorPauses) {
  StartRound(4.5);
  EventManager::Trigger(EventKind::ON_DIED);
  Frames(90);
  ASSERT_EQ(GameManager::Instance->State(), State::Loose);
  ASSERT_TRUE(FindObjectOfType<Loose>()->panel->activeSelf());
  Tap(SDL_SCANCODE_ESCAPE);
  Frames(2);
  EXPECT_FALSE(quit());
  EXPECT_FALSE(pause().paused());
  EXPECT_FALSE(question().asking());
  EXPECT_TRUE(FindObjectOfType<Loose>()->panel->activeSelf());
  EXPECT_EQ(Ringed(), std::vector<std::string>{"Continue"}) << "the result panel's focus is its main button";
}

TEST_F(ClassicKeys, LosingTheWindowFocusPausesARoundAndNotTheMenu) {
  Focus(false);
  Focus(true);
  EXPECT_FALSE(pause().paused()) << "nothing to pause on the menu";
  EXPECT_EQ(timeScale(), 1);

  StartRound(4.5);
  Focus(false);
  EXPECT_TRUE(pause().paused());
  EXPECT_EQ(timeScale(), 0);
  Focus(true);
  EXPECT_TRUE(pause().paused()) << "coming back, the player resumes when ready";
  ClickOn(*pause().resumeButton);
  EXPECT_FALSE(pause().paused());
  EXPECT_EQ(timeScale(), 1);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
