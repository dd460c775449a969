// The pause in each arena and its settings page, through SDL's own event queue on the dummy video
// driver: the pause freezes game time (the round's clock, scaled tweens and routines) and gives it
// back, quit to menu reloads the arena the way its own restart does, an ad over the pause leaves
// it paused, the volumes and window choices come back after a restart, F11 and the toggle flip
// full screen, the volume sliders follow a drag and the arrow keys, and stored values out of
// bounds are brought within them.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/player_settings.h"
#include "core/prototype_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/routine.h"
#include "platform/core/scene_api.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/display.h"
#include "platform/services/house_ad_platform.h"
#include "platform/testing/harness.h"
#include "platform/tween/tween.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "support/sdl_events.h"
#include "ui/menu.h"
#include "ui/pause_menu.h"
#include "ui/quit_question.h"
#include "ui/settings_page.h"
#include "ui/timer.h"
#include "ui/ui_manager.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;
using scenes::Arena;

namespace {

// Game time as a scene's own code sees it: a routine that counts its 0.1 s waits and a tween on
// scaled time.
class TimeProbe : public Behaviour {
 public:
  // Tests read this from outside: it must be above 0 before a pause, or an unchanged count
  // afterwards could also mean the routine never began.
  int ticks = 0;
  void Start() override {
    StartCoroutine(Count());
    // Long enough to be still moving when the test reads it after the resume, about 240 frames
    // later, so a standstill in between can only come from the pause.
    Tween::MoveX(transform(), 100, 50);
  }

 private:
  // Counts after the wait, not before it, so a tick stands for 0.1 s of game time that has really
  // passed.
  Routine Count() {
    while (true) {
      co_await WaitForSeconds{0.1f};
      ++ticks;
    }
  }
};

// FocusLost serves only as a way to pause: getting the focus back leaves the round paused, so
// resuming takes one of the other two.
enum class Way { Escape, PadStart, FocusLost };

// Fixture for tests that pick their arena in the body, often several in a row. Input goes in as
// SDL events and takes effect in Frame(); results are read back from the engine's systems and the
// store.
class ArenaKeys : public testing_support::SdlDriven<> {
 public:
  // Left empty because the arena is not known yet when gtest calls it. Each test calls Boot()
  // before it touches the harness.
  void SetUp() override {}

  // Boots the arena; false when SDL would not start (the test is then skipped).
  bool Boot(Arena arena, HarnessOptions options = {}) {
    // A second Boot() in one test ends the running game first, so references to its pages, probes
    // or buttons must not be used after this.
    if (harness) TearDown();
    StartSdl();
    // A skip inside StartSdl() returns from that function only, so it has to be checked here, and
    // callers return on false in turn.
    if (IsSkipped()) return false;
    harness = std::make_unique<Harness>(options);
    scenes::RegisterArena(harness->Engine(), arena);
    harness->LoadScene(scenes::kBootScene);
    // Runs through the boot scene into the arena before the input is attached, so that a test's
    // first event meets the arena's own screen.
    harness->StepSeconds(scenes::kBootSeconds + 1.1);
    AttachInput();
    return true;
  }

  void Frame() {
    // Pumping comes before the step, so an event pushed before Frame() counts in that same frame.
    // The pump only reports a pause; the next line has to hand it to the engine.
    const SdlPumpResult pumped = devices->PumpEvents();
    if (pumped.pauseChanged) harness->Engine().NotifyApplicationPause(pumped.paused);
    harness->Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Tap(SDL_Scancode scancode) {
    // Press and release go into separate frames, so the game steps once with the key down and once
    // with it up. One tap therefore costs two frames.
    for (const bool down : {true, false}) {
      Push(testing_support::KeyEvent(scancode, down));
      Frame();
    }
  }
  void PadTap(Uint8 button) {
    for (const bool down : {true, false}) {
      Push(testing_support::PadButtonEvent(button, down));
      Frame();
    }
  }
  void Focus(bool gained) {
    Push(testing_support::WindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST));
    Frame();
  }
  void Use(Way way) {
    switch (way) {
      case Way::Escape:
        Tap(SDL_SCANCODE_ESCAPE);
        break;
      case Way::PadStart:
        PadTap(SDL_CONTROLLER_BUTTON_START);
        break;
      case Way::FocusLost:
        // The focus comes back at once, so a round still paused after this is held by the pause
        // menu and not by a window without focus.
        Focus(false);
        Focus(true);
        break;
    }
  }
  // Gives a point at mid height, `across` of the way along the rect, turned into the top-down
  // coordinates that mouse events use. With xMin 100, width 200 and across 0.25, x is 150.
  Vector2 TopDown(const RectTransform& rect, float across = 0.5f) {
    const Rect r = rect.screenRect();
    return ui().ToTopDown(Vector2{r.xMin() + r.width * across, r.y + r.height * 0.5f});
  }
  void ClickOn(const Button& button) {
    const Vector2 at = TopDown(*button.GetComponent<RectTransform>());
    // Unlike Tap(), both halves of the click are queued before one Frame(), so a click costs a
    // single frame.
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  // Presses on the slider's track at `from` (0-1 along it), drags to `to` and lets go.
  void Drag(Slider& slider, float from, float to) {
    const RectTransform& track = *slider.GetComponent<RectTransform>();
    Push(testing_support::MouseButtonEvent(true, TopDown(track, from)));
    Frame();
    // Moves in four equal steps with a frame for each, so the slider sees a drag and not one jump.
    // From 0.1 to 0.6 the points are 0.225, 0.35, 0.475 and 0.6.
    for (int step = 1; step <= 4; ++step) {
      Push(testing_support::MouseMotionEvent(TopDown(track, from + (to - from) * step / 4.0f)));
      Frame();
    }
    Push(testing_support::MouseButtonEvent(false, TopDown(track, to)));
    Frame();
  }
  // Starts the arena's round from its menu (the crown chase starts on its own) and plays `seconds`.
  void StartRound(Arena arena, double seconds) {
    if (arena == Arena::Classic || arena == Arena::Tiles) ClickOn(*FindObjectOfType<Menu>()->startButton);
    if (arena == Arena::Hexagon) ClickOn(*UIManager::instance->startBtn);
    // At 60 frames a second, 4.5 s is 270 frames. In the classic arena the countdown comes out of
    // this time too, so a short value ends before play begins.
    Frames(static_cast<int>(seconds * 60));
  }
  // Names of the objects drawn with the focus ring, in draw order. Comparing the whole list also
  // catches a second ring, and an empty list means nothing has the focus.
  std::vector<std::string> Ringed() {
    std::vector<std::string> names;
    for (const UiDrawItem& item : ui().DrawList()) {
      if (item.focused) names.push_back(item.graphic->gameObject().name());
    }
    return names;
  }
  // Pauses a running classic round and opens the settings page.
  SettingsPage& OpenSettings() {
    StartRound(Arena::Classic, 4.5);
    Tap(SDL_SCANCODE_ESCAPE);
    ClickOn(*pause().settingsButton);
    // Looked up after the click, since tests here take a null result to mean the page is not open.
    // The reference holds until the next Boot().
    return *FindObjectOfType<SettingsPage>();
  }

  // Where every character and body stands.
  std::vector<Vector3> Bodies() {
    // Two lists are compared place by place, character controllers first and then rigid bodies, so
    // they match only if the same objects are found in the same order.
    std::vector<Vector3> at;
    for (const CharacterController* body : FindObjectsOfType<CharacterController>()) {
      at.push_back(body->transform().position());
    }
    for (const Rigidbody* body : FindObjectsOfType<Rigidbody>()) at.push_back(body->transform().position());
    return at;
  }
  UiSystem& ui() { return harness->Engine().GetOrAddSystem<UiSystem>(); }
  AudioSystem& audio() { return harness->Engine().GetOrAddSystem<AudioSystem>(); }
  Display& display() { return harness->Engine().GetOrAddSystem<Display>(); }
  PauseMenu& pause() { return *FindObjectOfType<PauseMenu>(); }
  double timeScale() { return harness->Engine().timeState().timeScale; }
  double gameTime() { return harness->Engine().timeState().time; }
  // -1 stands for a key that was never written, which keeps it apart from a stored 0 such as a
  // muted volume or full screen off.
  int Stored(const char* key) { return harness->Store().GetInt(key, -1); }
};

TEST_F(ArenaKeys, PauseFreezesGameTimeInEveryArenaAndResumeGivesItBack) {
  struct Case {
    Arena arena;
    Way pauseWay;
    Way resumeWay;
    // The round's own clock, as its HUD shows it; none for an arena without one.
    std::function<float()> roundClock;
  };
  // Pause and resume are mostly paired across different inputs, so that a pause made in one way is
  // shown to end in another.
  const std::vector<Case> cases = {
      {Arena::Classic, Way::Escape, Way::PadStart, nullptr},
      {Arena::Hexagon, Way::PadStart, Way::Escape, nullptr},
      {Arena::Crown, Way::FocusLost, Way::Escape, [] { return FindObjectOfType<Timer>()->timeRemaining; }},
      {Arena::Tiles, Way::Escape, Way::Escape, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(scenes::ArenaName(c.arena));
    if (!Boot(c.arena)) return;
    StartRound(c.arena, 5);
    TimeProbe& probe = harness->Engine().CreateGameObject("Probe").AddComponent<TimeProbe>();
    // Half a second of game time, room for several 0.1 s ticks before the pause.
    Frames(30);
    ASSERT_GT(probe.ticks, 0);
    const float musicDuck = audio().musicDuck();

    Use(c.pauseWay);
    ASSERT_TRUE(pause().paused());
    EXPECT_TRUE(pause().panel->activeSelf());
    EXPECT_EQ(timeScale(), 0);
    EXPECT_LT(audio().musicDuck(), musicDuck) << "the music is ducked";
    // The snapshot is taken after the pause has taken hold, because the frames spent on the pause
    // input may still move things.
    const double time = gameTime();
    const int ticks = probe.ticks;
    const float x = probe.transform().position().x;
    const float clock = c.roundClock ? c.roundClock() : 0;
    const std::vector<Vector3> bodies = Bodies();
    // Three seconds, in which running game time would add some 30 ticks. The checks below compare
    // exactly, as stopped time should not shift even the last bit of a float.
    Frames(180);
    EXPECT_EQ(Bodies(), bodies) << "nobody moves";
    EXPECT_EQ(gameTime(), time);
    EXPECT_EQ(probe.ticks, ticks) << "routines on game time wait";
    EXPECT_EQ(probe.transform().position().x, x) << "tweens on game time stand still";
    if (c.roundClock) {
      EXPECT_EQ(c.roundClock(), clock) << "the round's clock stands still";
    }

    Use(c.resumeWay);
    EXPECT_FALSE(pause().paused());
    EXPECT_FALSE(pause().panel->activeSelf());
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(audio().musicDuck(), musicDuck);
    Frames(30);
    EXPECT_GT(gameTime(), time);
    EXPECT_GT(probe.ticks, ticks);
    EXPECT_GT(probe.transform().position().x, x);
    // One body in a new place is enough for the lists to differ; this does not ask that all of
    // them move.
    EXPECT_NE(Bodies(), bodies) << "the bots go on";
    if (c.roundClock) {
      EXPECT_NE(c.roundClock(), clock);
    }
  }
}

TEST_F(ArenaKeys, QuitToMenuReloadsTheSceneTheArenaRestartsWith) {
  struct Case {
    Arena arena;
    int scene;
  };
  // Classic and Tiles go straight back to the arena scene, while Hexagon and Crown pass through
  // the boot scene again.
  for (const Case& c : {Case{Arena::Classic, scenes::kArenaScene}, Case{Arena::Hexagon, scenes::kBootScene},
                        Case{Arena::Crown, scenes::kBootScene}, Case{Arena::Tiles, scenes::kArenaScene}}) {
    SCOPED_TRACE(scenes::ArenaName(c.arena));
    if (!Boot(c.arena)) return;
    StartRound(c.arena, 5);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(pause().paused());
    const std::uint64_t before = pause().GetInstanceID();
    const int coins = harness->Store().GetInt("PLAYER_CASH", 0);
    ClickOn(*pause().quitToMenuButton);
    // Just one frame, so that an arena reloading through the boot scene is caught there before it
    // moves on.
    Frames(1);
    EXPECT_EQ(harness->Engine().activeSceneIndex(), c.scene);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(audio().musicDuck(), 1);
    // Long enough for the boot scene to run out, so all four arenas are expected in the arena
    // scene from here on.
    Frames(static_cast<int>((scenes::kBootSeconds + 1) * 60));
    EXPECT_EQ(harness->Engine().activeSceneIndex(), scenes::kArenaScene) << "back in the arena";
    EXPECT_NE(pause().GetInstanceID(), before);
    EXPECT_FALSE(pause().paused());
    EXPECT_EQ(harness->Store().GetInt("PLAYER_CASH", 0), coins) << "quitting pays nothing";
  }
}

TEST_F(ArenaKeys, EscapeOnTheMenuOrStartScreenAsksBeforeQuitting) {
  // The crown chase is not among these because its round starts on its own, with no start screen
  // to ask on.
  for (const Arena arena : {Arena::Hexagon, Arena::Tiles}) {
    SCOPED_TRACE(scenes::ArenaName(arena));
    if (!Boot(arena)) return;
    QuitQuestion& question = *FindObjectOfType<QuitQuestion>();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(question.asking());
    EXPECT_FALSE(pause().paused());
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(question.asking());
    EXPECT_FALSE(harness->Engine().application().quitRequested());
    // The second Escape closed the question, so a third is needed to open it again before yes can
    // be clicked.
    Tap(SDL_SCANCODE_ESCAPE);
    ClickOn(*question.yesButton);
    EXPECT_TRUE(harness->Engine().application().quitRequested());
  }
}

TEST_F(ArenaKeys, AnAdOverThePauseOrAPauseOverAnAdEndsPausedUntilResumed) {
  struct Case {
    const char* name;
    bool adFirst;
  };
  for (const Case& c : {Case{"pause, then an ad", false}, Case{"an ad, then the window loses focus", true}}) {
    SCOPED_TRACE(c.name);
    if (!Boot(Arena::Classic, {.houseAds = true})) return;
    StartRound(Arena::Classic, 5);
    HouseAdPlatform& ads = harness->HouseAds();
    ads.LoadInterstitial("pause-test");
    // Waits out the ad's load time, plus 0.1 s so that rounding down to whole frames does not stop
    // just short of it.
    Frames(static_cast<int>((ads.settings().loadSeconds + 0.1) * 60));
    ASSERT_TRUE(ads.IsInterstitialReady("pause-test"));
    if (c.adFirst) {
      ads.ShowInterstitial("pause-test");
      Frame();
      // The focus is lost while the ad is already up, so the pause has to take hold beneath it.
      Use(Way::FocusLost);
    } else {
      Tap(SDL_SCANCODE_ESCAPE);
      ads.ShowInterstitial("pause-test");
      Frame();
    }
    ASSERT_TRUE(ads.overlay());
    ASSERT_TRUE(pause().paused());
    PadTap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(pause().paused()) << "Start does not resume from under the ad";
    EXPECT_EQ(timeScale(), 0);
    // The time scale is 0 throughout this wait, so the ad has to become closable without any game
    // time passing.
    Frames(static_cast<int>((ads.settings().interstitialSeconds + 0.2) * 60));
    ClickOn(*ads.overlay()->closeButton);
    Frames(2);
    ASSERT_FALSE(ads.overlay());
    EXPECT_TRUE(pause().paused());
    EXPECT_EQ(timeScale(), 0) << "the closed ad must not start the paused round";
    const double time = gameTime();
    Frames(30);
    EXPECT_EQ(gameTime(), time);
    ClickOn(*pause().resumeButton);
    EXPECT_EQ(timeScale(), 1);
  }
}

TEST_F(ArenaKeys, VolumesAndWindowChoicesComeBackAfterARestart) {
  if (!Boot(Arena::Classic)) return;
  // Holding a share of the store keeps it alive when the next Boot() destroys the harness, and the
  // second game then starts from the same values.
  const std::shared_ptr<SettingsStore> store = harness->SharedStore();
  SettingsPage& page = OpenSettings();
  Drag(*page.musicSlider, 0.9f, 0.25f);
  // Pressing and letting go in the middle sets about 0.5 and gives this slider the keys. The two
  // taps to the left then take it to 0.4 and 0.3.
  Drag(*page.effectsSlider, 0.5f, 0.5f);
  Tap(SDL_SCANCODE_LEFT);
  Tap(SDL_SCANCODE_LEFT);
  // The size changes before full screen is switched on, so 600 by 1000 is the windowed size that
  // has to survive the restart.
  Push(testing_support::WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 1000));
  Frames(2);
  ClickOn(*page.fullScreenButton);
  ASSERT_TRUE(display().fullScreen());

  if (!Boot(Arena::Classic, {.store = store})) return;
  // The drag lands on a pixel, so music gets a loose tolerance; the arrow keys land on whole
  // tenths, so effects gets a tight one.
  EXPECT_NEAR(audio().groupVolume(AudioGroup::Music), 0.25f, 0.02f);
  EXPECT_NEAR(audio().groupVolume(AudioGroup::Effects), 0.3f, 1e-5f);
  EXPECT_TRUE(display().fullScreen());
  EXPECT_EQ(display().windowSize(), (Vector2{600, 1000}));
  // What sounds at the start (the menu's music, 0.35 of full without the setting) is already at
  // the stored volumes, 0.3 at most.
  bool heard = false;
  // The cast is to a reference, so another kind of audio device throws and fails the test. `heard`
  // does the same for an empty voice list, which would otherwise pass unchecked.
  for (const auto& [voice, volume] : dynamic_cast<NullAudioDevice&>(audio().device()).voices()) {
    heard = true;
    EXPECT_LE(volume, 0.3f + 1e-5f) << "voice " << voice;
  }
  EXPECT_TRUE(heard);
}

// A hand-edited database: what it holds is brought within bounds at start, never used as it stands.
TEST(StoredSettings, ValuesOutOfBoundsAreBroughtWithinThemAtStart) {
  struct Case {
    int storedVolume;
    float volume;
    int storedSide;
    int side;
  };
  // Volumes are stored in percent: -5 becomes 0, 250 becomes 1 and 40 becomes 0.4. Window sides
  // are held between 240 and 8192, and 700 passes unchanged.
  for (const Case& c : {Case{-5, 0, 10, 240}, Case{250, 1, 100000, 8192}, Case{40, 0.4f, 700, 700}}) {
    SCOPED_TRACE(c.storedVolume);
    Harness harness;
    SettingsStore& store = harness.Store();
    // Written before the arena is registered and loaded, since the values are taken up at start.
    // No frame is stepped before the checks, so loading alone must apply them.
    store.SetInt(PlayerSettings::kMusicVolumeKey, c.storedVolume);
    store.SetInt(PlayerSettings::kEffectsVolumeKey, c.storedVolume);
    store.SetInt(PlayerSettings::kWindowWidthKey, c.storedSide);
    store.SetInt(PlayerSettings::kWindowHeightKey, c.storedSide);
    scenes::RegisterArena(harness.Engine(), Arena::Tiles);
    harness.LoadScene(scenes::kBootScene);
    AudioSystem& audio = harness.Engine().GetOrAddSystem<AudioSystem>();
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), c.volume);
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Effects), c.volume);
    EXPECT_EQ(harness.Engine().GetOrAddSystem<Display>().windowSize(),
              (Vector2{static_cast<float>(c.side), static_cast<float>(c.side)}));
  }
}

TEST_F(ArenaKeys, SlidersFollowADragAndTheArrowKeysAndStoreWholePercents) {
  if (!Boot(Arena::Classic)) return;
  SettingsPage& page = OpenSettings();
  Slider& music = *page.musicSlider;
  Drag(music, 0.1f, 0.6f);
  EXPECT_NEAR(music.value(), 0.6f, 0.02f);
  // Compared with the slider's own value and not with 60, as the drag may end a pixel off; 0.594
  // would be stored as 59.
  EXPECT_EQ(Stored(PlayerSettings::kMusicVolumeKey), static_cast<int>(std::lround(music.value() * 100)));

  struct Case {
    SDL_Scancode key;
    int presses;
    int stored;
  };
  // The cases build on each other in steps of ten, so their order matters. From about 60, one
  // press gives 70, five more stop at 100, twelve back stop at 0 and two give 20.
  for (const Case& c : {Case{SDL_SCANCODE_RIGHT, 1, 70}, Case{SDL_SCANCODE_RIGHT, 5, 100},
                        Case{SDL_SCANCODE_LEFT, 12, 0}, Case{SDL_SCANCODE_RIGHT, 2, 20}}) {
    SCOPED_TRACE(c.stored);
    for (int i = 0; i < c.presses; ++i) Tap(c.key);
    EXPECT_EQ(Stored(PlayerSettings::kMusicVolumeKey), c.stored);
    EXPECT_NEAR(audio().groupVolume(AudioGroup::Music), c.stored / 100.0f, 1e-5f);
    EXPECT_EQ(Ringed(), std::vector<std::string>{"MUSIC slider"}) << "the dragged slider has the keys";
  }
  EXPECT_EQ(Stored(PlayerSettings::kEffectsVolumeKey), -1) << "the other slider is untouched";
  Tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Ringed(), std::vector<std::string>{"EFFECTS slider"});
  Tap(SDL_SCANCODE_RIGHT);
  // Without a stored value the effects start at full, and a press that changes nothing must not
  // write the key either.
  EXPECT_EQ(Stored(PlayerSettings::kEffectsVolumeKey), -1) << "at its top already: nothing changes";
  Tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(Stored(PlayerSettings::kEffectsVolumeKey), 90);
  EXPECT_EQ(Stored(PlayerSettings::kMusicVolumeKey), 20);
}

TEST_F(ArenaKeys, F11AnywhereAndTheToggleFlipFullScreenAndStoreIt) {
  struct Case {
    const char* name;
    std::function<void(ArenaKeys&)> flip;
  };
  const std::vector<Case> cases = {
      {"F11 on the menu", [](ArenaKeys& t) { t.Tap(SDL_SCANCODE_F11); }},
      {"F11 on the settings page",
       [](ArenaKeys& t) {
         // The page is opened for the first flip only. By the second it is still open, and opening
         // it again would start by clicking the menu's start button in a running round.
         if (!FindObjectOfType<SettingsPage>()) t.OpenSettings();
         t.Tap(SDL_SCANCODE_F11);
       }},
      {"the toggle",
       [](ArenaKeys& t) {
         SettingsPage* page = FindObjectOfType<SettingsPage>();
         if (!page) page = &t.OpenSettings();
         t.ClickOn(*page->fullScreenButton);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!Boot(Arena::Classic)) return;
    // Each case boots with a fresh store and so starts windowed: the first flip turns full screen
    // on and the second turns it off.
    for (const bool on : {true, false}) {
      c.flip(*this);
      EXPECT_EQ(display().fullScreen(), on);
      EXPECT_EQ(Stored(PlayerSettings::kFullScreenKey), on ? 1 : 0);
      // The menu case has no settings page, so the label is checked only where one is open. With
      // F11 on the page, this shows that the label follows a change not made by its own button.
      if (SettingsPage* page = FindObjectOfType<SettingsPage>()) {
        EXPECT_EQ(page->fullScreenLabel->text, on ? "FULL SCREEN: ON" : "FULL SCREEN: OFF");
      }
    }
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
