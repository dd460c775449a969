// The arena cards of the boot scene: shown on the first boot only, a card's tap (or the keys, or the
// pad) loads its arena and is remembered for the next start, a named arena skips them, each arena's
// menu has a way back to them, and the autopilot picks one. Driven through SDL's event queue.

#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arenas/catch_crown.h"
#include "arenas/tiles.h"
#include "core/arena_choice.h"
#include "core/prototype_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/math/rect.h"
#include "platform/store/memory_settings_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "scenes/arenas.h"
#include "support/sdl_events.h"
#include "tools/autopilot.h"
#include "ui/arena_cards.h"
#include "ui/menu.h"
#include "ui/ui_manager.h"

namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;
using platform::testing::HarnessOptions;

const std::vector<std::string> kArenas{"classic", "hexagon", "crown", "tiles"};

class ArenaCardsScene : public testing_support::SdlDriven<> {
 public:
  // The program's start: without a named arena the cards are asked for, with one they are not.
  void Boot(std::shared_ptr<SettingsStore> store = nullptr, std::optional<scenes::Arena> named = std::nullopt,
            bool autopilot = false) {
    StartSdl();
    if (IsSkipped()) return;
    devices.reset();
    harness.reset();
    harness = std::make_unique<Harness>(HarnessOptions{.store = std::move(store)});
    if (autopilot) harness->Engine().AddSystem(std::make_unique<tools::Autopilot>(harness->Engine()));
    if (named) {
      scenes::RegisterArena(harness->Engine(), *named);
    } else {
      scenes::RegisterArenaCards(harness->Engine());
    }
    harness->LoadScene(scenes::kBootScene);
    AttachInput();
    Frame();
  }

  void Frame() {
    devices->PumpEvents();
    harness->Step();
  }
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
  }
  // A mouse click in the middle of the button, as the window sees it.
  void ClickOn(const Button& button) {
    const UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
    const Vector2 at = ui.ToTopDown(button.GetComponent<RectTransform>()->screenRect().center());
    for (const bool down : {true, false}) Push(testing_support::MouseButtonEvent(down, at));
    Frame();
  }
  void Press(SDL_Event down, SDL_Event up) {
    Push(down);
    Frame();
    Push(up);
    Frame();
  }
  void Key(SDL_Scancode key) { Press(testing_support::KeyEvent(key, true), testing_support::KeyEvent(key, false)); }
  void Pad(Uint8 button) {
    Press(testing_support::PadButtonEvent(button, true), testing_support::PadButtonEvent(button, false));
  }

  ArenaCards* Cards() { return FindObjectOfType<ArenaCards>(); }
  const Button& Card(const std::string& arena) {
    for (const ArenaCards::Card& card : Cards()->cards) {
      if (card.arena == arena) return *card.button;
    }
    ADD_FAILURE() << "no card for " << arena;
    return *Cards()->cards.front().button;
  }
  // The arena on screen, told by what only it has; empty when the boot scene is up.
  std::string Playing() {
    if (harness->Engine().activeSceneIndex() != scenes::kArenaScene) return "";
    if (FindObjectOfType<PrototypeManager>()) return "crown";
    if (FindObjectOfType<Tiles>()) return "tiles";
    if (FindObjectOfType<UIManager>()) return "hexagon";
    if (FindObjectOfType<Menu>()) return "classic";
    return "another scene";
  }
  // The visible button that leads back to the cards.
  Button* BackButton() {
    for (Button* button : FindObjectsOfType<Button>()) {
      if (button->gameObject().name() == "Arena cards" && button->IsInteractable()) return button;
    }
    return nullptr;
  }
  // The cards whose ring (or "LAST PLAYED" tag) shows.
  std::vector<std::string> Highlighted(bool tags = false) {
    std::vector<std::string> lit;
    for (const ArenaCards::Card& card : Cards()->cards) {
      const Ref<GameObject>& shown = tags ? card.lastPlayedTag : card.highlight;
      if (shown && shown->activeInHierarchy()) lit.push_back(card.arena);
    }
    return lit;
  }
};

TEST_F(ArenaCardsScene, TheFirstBootShowsTheCardsAndAReloadOfTheBootSceneGoesStraightOn) {
  Boot();
  if (IsSkipped()) return;
  // The cards wait for the player: no loader moves on by itself.
  Seconds(scenes::kBootSeconds + 2);
  ASSERT_NE(Cards(), nullptr);
  std::vector<std::string> shown;
  for (const ArenaCards::Card& card : Cards()->cards) shown.push_back(card.arena);
  EXPECT_EQ(shown, kArenas);
  EXPECT_EQ(Playing(), "");

  ClickOn(Card("crown"));
  Frame();
  EXPECT_EQ(Playing(), "crown");

  // A restart through the boot scene, as the crown chase and the round HUD make.
  harness->Engine().LoadScene(scenes::kBootScene);
  Frame();
  EXPECT_EQ(harness->Engine().activeSceneIndex(), scenes::kBootScene);
  EXPECT_EQ(Cards(), nullptr);
  Seconds(scenes::kBootSeconds + 0.2);
  EXPECT_EQ(Playing(), "crown");
}

TEST_F(ArenaCardsScene, ATapOnACardLoadsItsArenaAndStoresTheChoice) {
  // Portrait, and a landscape window where the cards stand in a row.
  const Vector2 windows[] = {{1080, 1920}, {1280, 720}};
  for (int i = 0; i < 8; ++i) {
    const std::string& arena = kArenas[static_cast<std::size_t>(i % 4)];
    const Vector2 window = windows[i / 4];
    SCOPED_TRACE(arena + (i / 4 ? " landscape" : " portrait"));
    Boot();
    if (IsSkipped()) return;
    harness->Engine().GetOrAddSystem<UiSystem>().SetScreenSize(window);
    Frame();
    ClickOn(Card(arena));
    Frame();
    EXPECT_EQ(Playing(), arena);
    EXPECT_EQ(harness->Store().GetString(ArenaChoice::kLastArenaKey), arena);
    EXPECT_EQ(scenes::ArenaName(scenes::RegisteredArena(harness->Engine())), arena);
  }
}

TEST_F(ArenaCardsScene, EveryCardIsWhollyInTheWindowAndClearOfTheOthersAndTheTitle) {
  const Vector2 windows[] = {{540, 960}, {720, 1600}, {1024, 768}, {1280, 720}, {2560, 1080}};
  Boot();
  if (IsSkipped()) return;
  UiSystem& ui = harness->Engine().GetOrAddSystem<UiSystem>();
  for (const Vector2 window : windows) {
    SCOPED_TRACE(::testing::Message() << window.x << " x " << window.y);
    ui.SetScreenSize(window);
    Frame();
    std::vector<Rect> seen;
    for (const char* name : {"Title", "Subtitle"}) {
      for (RectTransform* rect : FindObjectsOfType<RectTransform>()) {
        if (rect->gameObject().name() == name) seen.push_back(rect->screenRect());
      }
    }
    for (const ArenaCards::Card& card : Cards()->cards) {
      // The card with its ring and tag.
      const Rect r = card.highlight->GetComponent<RectTransform>()->screenRect();
      EXPECT_GE(r.xMin(), 0) << card.arena;
      EXPECT_GE(r.yMin(), 0) << card.arena;
      EXPECT_LE(r.xMax(), window.x) << card.arena;
      EXPECT_LE(r.yMax(), window.y) << card.arena;
      for (const Rect& other : seen) {
        const bool apart = r.xMax() <= other.xMin() || other.xMax() <= r.xMin() || r.yMax() <= other.yMin() ||
                           other.yMax() <= r.yMin();
        EXPECT_TRUE(apart) << card.arena << " overlaps what is above it";
      }
      seen.push_back(r);
    }
  }
}

TEST_F(ArenaCardsScene, TheLastChoiceIsHighlightedAndTakenByEnterAfterARestart) {
  // What the store holds at the start, the card that is lit and pressed by Enter, and whether it
  // says it was played last.
  struct Case {
    std::string stored;
    std::string lit;
    bool tagged;
  };
  const std::vector<Case> cases{
      {"", "classic", false},         {"tiles", "tiles", true},           {"crown", "crown", true},
      {"showroom", "classic", false}, {"no such arena", "classic", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    auto store = std::make_shared<MemorySettingsStore>();
    if (!c.stored.empty()) store->SetString(ArenaChoice::kLastArenaKey, c.stored);
    Boot(store);
    if (IsSkipped()) return;
    EXPECT_EQ(Highlighted(), std::vector<std::string>{c.lit});
    EXPECT_EQ(Highlighted(true), c.tagged ? std::vector<std::string>{c.lit} : std::vector<std::string>{});
    Key(SDL_SCANCODE_RETURN);
    Frame();
    EXPECT_EQ(Playing(), c.lit);
  }

  // One game picks by a tap; the next start of the program, on the same store, offers it again.
  auto store = std::make_shared<MemorySettingsStore>();
  Boot(store);
  if (IsSkipped()) return;
  ClickOn(Card("hexagon"));
  Frame();
  ASSERT_EQ(Playing(), "hexagon");
  Boot(store);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{"hexagon"});
  Key(SDL_SCANCODE_RETURN);
  Frame();
  EXPECT_EQ(Playing(), "hexagon");
}

TEST_F(ArenaCardsScene, KeysAndThePadMoveTheFocusFromTheLastChoice) {
  struct Case {
    std::string name;
    std::function<void(ArenaCardsScene&)> moves;
    std::string loaded;
  };
  const std::vector<Case> cases{
      {"right arrow, Enter",
       [](ArenaCardsScene& t) {
         t.Key(SDL_SCANCODE_RIGHT);
         t.Key(SDL_SCANCODE_RETURN);
       },
       "hexagon"},
      {"down arrow, Space",
       [](ArenaCardsScene& t) {
         t.Key(SDL_SCANCODE_DOWN);
         t.Key(SDL_SCANCODE_SPACE);
       },
       "crown"},
      {"pad right, pad down, A",
       [](ArenaCardsScene& t) {
         t.Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
         t.Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
         t.Pad(SDL_CONTROLLER_BUTTON_A);
       },
       "tiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = std::make_shared<MemorySettingsStore>();
    store->SetString(ArenaChoice::kLastArenaKey, "classic");
    Boot(store);
    if (IsSkipped()) return;
    c.moves(*this);
    Frame();
    EXPECT_EQ(Playing(), c.loaded);
    EXPECT_EQ(store->GetString(ArenaChoice::kLastArenaKey), c.loaded);
  }
}

TEST_F(ArenaCardsScene, ANamedArenaSkipsTheCardsEvenWithAChoiceStored) {
  auto store = std::make_shared<MemorySettingsStore>();
  store->SetString(ArenaChoice::kLastArenaKey, "crown");
  Boot(store, scenes::Arena::Tiles);
  if (IsSkipped()) return;
  EXPECT_EQ(Cards(), nullptr);
  Seconds(scenes::kBootSeconds + 0.2);
  EXPECT_EQ(Playing(), "tiles");
}

TEST_F(ArenaCardsScene, EachArenasMenuHasAButtonBackToTheCards) {
  for (const std::string& arena : kArenas) {
    SCOPED_TRACE(arena);
    Boot(nullptr, scenes::ParseArena(arena));
    if (IsSkipped()) return;
    Seconds(scenes::kBootSeconds + 1);
    ASSERT_EQ(Playing(), arena);
    if (arena == "crown") {
      // The chase starts at once; its result panel is its menu: the player runs off the floor.
      GameObject& body = PrototypeManager::instance->player->gameObject();
      body.transform().SetPosition({60, body.transform().position().y, -5});
      Seconds(4);
    }
    Button* back = BackButton();
    ASSERT_NE(back, nullptr);
    ClickOn(*back);
    Frame();
    ASSERT_NE(Cards(), nullptr);
    // The cards stay until a choice, and the choice is played.
    Seconds(scenes::kBootSeconds + 1);
    ASSERT_NE(Cards(), nullptr);
    const std::string next = arena == "classic" ? "tiles" : "classic";
    ClickOn(Card(next));
    Frame();
    EXPECT_EQ(Playing(), next);
  }
}

TEST_F(ArenaCardsScene, TheAutopilotPicksTheRememberedOrFirstCard) {
  for (const std::string& stored : {std::string(), std::string("tiles")}) {
    SCOPED_TRACE(stored);
    auto store = std::make_shared<MemorySettingsStore>();
    if (!stored.empty()) store->SetString(ArenaChoice::kLastArenaKey, stored);
    Boot(store, std::nullopt, true);
    if (IsSkipped()) return;
    ASSERT_NE(Cards(), nullptr);
    Seconds(tools::Autopilot::kReadSeconds + 0.5);
    EXPECT_EQ(Playing(), stored.empty() ? "classic" : stored);
  }
}

}  // namespace ZUMBLY_TEST_UNIT
