// The start menu as the classic round builds it: labels, badges, toggles, the name input, the
// start button and the shortcuts to the shop and the daily rewards; and the same menu in the whole
// classic arena, switched off and on again before the round.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "bots/bots_manager.h"
#include "characters/name.h"
#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "platform/audio/audio_source.h"
#include "content/game_sounds.h"
#include "platform/core/scene_api.h"
#include "platform/testing/harness.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "scenes/arenas.h"
#include "scenes/classic_arena.h"
#include "scenes/classic_panels.h"
#include "scenes/daily_rewards_panel.h"
#include "ui/daily_rewards.h"
#include "ui/menu.h"
#include "ui/win.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using content::GameSounds;
using platform::testing::Harness;
using State = GameManager::GameState;

namespace {

// Counts the shop and daily-reward openings the menu announces.
class OpenCounter : public Behaviour {
 public:
  int skins = 0;
  int dailyRewards = 0;
  // Counting begins when the component is enabled. MenuScene adds one fresh counter per scene, so
  // tests compare its counts with absolute numbers instead of taking a reading beforehand.
  void OnEnable() override {
    EventManager::Listen(EventKind::OPEN_SKINS, Listener::Of(this, &OpenCounter::Skins));
    EventManager::Listen(EventKind::OPEN_DAILY_REWARD, Listener::Of(this, &OpenCounter::DailyRewards));
  }
  void Skins() { ++skins; }
  // Inside this class the method's name hides the DailyRewards class, so code added here that
  // needs the calendar must write the class name qualified.
  void DailyRewards() { ++dailyRewards; }
};

// Hangs a "Name"-tagged child under the character and ties its Name component to the new label.
// The label is returned because the tests judge naming by its text and the names toggle by its
// colour.
Text& NameTag(Engine& engine, Transform& character, const std::string& name) {
  GameObject& tag = engine.CreateGameObject(name);
  tag.SetTag("Name");
  tag.transform().SetParent(&character, false);
  Text& label = tag.AddComponent<Text>();
  tag.AddComponent<Name>().nameText = label;
  return label;
}

// What the player's earlier sessions left in the settings, and whether the debug button is on.
struct MenuSetup {
  int cash = 0;
  std::string name{};
  // Stored inverted: the "SoundsOn" key holds 1 when sounds are off, as the sound toggle test also
  // confirms. The names key is not inverted, and there 0 means off.
  bool soundsOff = false;
  bool withDebugMoney = false;
  bool namesOff = false;
  // Stores a cycle that begins at the harness clock's present moment with one reward counted. No
  // full day has passed and one is claimed, so nothing is on offer.
  bool dailyRewardClaimedToday = false;
};

// The round's managers, the player with its name tag, a bot with one, a tag that is not shown,
// and the menu and win panel on a screen canvas.
struct MenuScene {
  // Declared first so that it is built before the label references and destroyed after them, since
  // members go in reverse order of declaration.
  Harness harness;
  Ref<Text> playerTag;
  Ref<Text> botTag;
  Ref<Text> hiddenTag;

  // The settings are written before the scene is loaded, so the managers and the menu start from
  // them as they would from an earlier session. The three label references are filled by the scene
  // builder and mean nothing until it has run.
  explicit MenuScene(const MenuSetup& setup = {}) {
    harness.Store().SetInt("PLAYER_CASH", setup.cash);
    if (!setup.name.empty()) harness.Store().SetString("PlayerName", setup.name);
    if (setup.soundsOff) harness.Store().SetInt("SoundsOn", 1);
    if (setup.namesOff) harness.Store().SetInt("NamesOn", 0);
    if (setup.dailyRewardClaimedToday) {
      harness.Store().SetString("PlayerLoginDateTime", DailyRewards::FormatMoment(harness.Clock().UtcNow()));
      harness.Store().SetInt("DailyReward", 1);
    }
    // The flag is copied into the builder because the setup may be a temporary that dies once
    // construction ends. The builder also holds this object's address to fill in the labels, so a
    // MenuScene must stay where it was constructed.
    harness.RegisterScene(1, [this, withDebugMoney = setup.withDebugMoney](Engine& engine) {
      engine.CreateGameObject("EventManager").AddComponent<EventManager>();
      GameObject& audio = engine.CreateGameObject("AudioManager");
      audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
      GameObject& managers = engine.CreateGameObject("GameManager");
      managers.AddComponent<GameManager>();
      managers.AddComponent<ProfileManager>();
      engine.CreateGameObject("Counter").AddComponent<OpenCounter>();

      playerTag = Player(engine);
      // The bot has the same controller as the player but no "Player" tag. That difference lets
      // the tests show that the menu names only the player.
      GameObject& bot = engine.CreateGameObject("Bot");
      bot.AddComponent<PlayerController>();
      botTag = NameTag(engine, bot.transform(), "Bot tag");
      hiddenTag = NameTag(engine, bot.transform(), "Hidden tag");
      // Switched off while its sibling on the same bot stays on, so the names toggle test can tell
      // active tags from inactive ones under one character.
      hiddenTag->gameObject().SetActive(false);

      Transform& canvas = scenes::BuildScreenCanvas(engine).transform();
      scenes::BuildMenu(engine, canvas, {.withDebugMoney = withDebugMoney});
      // The win panel brings a second coin label, which the debug money test reads. The calendar
      // built after it supplies the waiting reward behind the menu's badge and the panel its
      // button opens.
      scenes::BuildWinPanel(engine, canvas);
      scenes::BuildDailyRewards(engine);
    });
    harness.LoadScene(1);
  }

  // The player's character with its name tag, which carries no name until the menu names it.
  static Text& Player(Engine& engine) {
    // Static and free of the scene's stored references, so a test can call it again to put a new
    // player in a running scene. The caller must then use the returned label, because playerTag
    // still refers to the first one.
    GameObject& player = engine.CreateGameObject("Player");
    player.SetTag("Player");
    player.AddComponent<PlayerController>();
    return NameTag(engine, player.transform(), "Player tag");
  }
  Menu& menu() { return *harness.Engine().FindObjectOfType<Menu>(); }
  GameManager& game() { return *GameManager::Instance; }
  int cash() { return ProfileManager::instance->cash; }
  OpenCounter& opened() { return *harness.Engine().FindObjectOfType<OpenCounter>(); }
  // Counts by clip name over everything the harness has recorded as played. The result is a
  // running total: after one click sound it stays at 1 until another is played.
  int Clicks() {
    const std::string& click = GameSounds::Of(harness.Engine()).click->name();
    const auto& played = harness.PlayedClips();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == click; }));
  }
  // Gives the bare sprite pointer, so the tests check that the button wears the very sprite object
  // held by the menu, not merely one that looks like it.
  static Sprite* Shown(const Ref<Button>& button) { return button->GetComponent<Image>()->sprite.get(); }
  // Goes through a whole edit: focus, typing, then leaving the field. The last call is what ends
  // the edit, so setting the text alone would not exercise the saving of the name. The field is
  // found upwards from the text label because the menu exposes the label.
  void EndNameEdit(const std::string& typed) {
    auto* field = menu().playerNameText->gameObject().GetComponentInParent<InputField>();
    field->ActivateInputField();
    field->SetText(typed);
    field->DeactivateInputField();
  }
};

// Compares exactly, with no tolerance, so a colour caught partway through a fade counts as
// different.
bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The stored name is expected in the placeholder, not as typed text, so the input field itself can
// be empty while the player has a name.
TEST(Menu, ShowsTheStoredBalanceNameAndSoundOnceTheSceneHasSettled) {
  MenuScene scene({.cash = 120, .name = "Zed", .soundsOff = true});
  scene.harness.StepSeconds(0.6);

  Menu& menu = scene.menu();
  EXPECT_TRUE(menu.panel->activeSelf());
  EXPECT_EQ(menu.moneyText->text, "120");
  EXPECT_EQ(menu.playerPlaceholderText->text, "Zed");
  EXPECT_EQ(MenuScene::Shown(menu.toggleSoundButton), menu.soundOffSpr.get());
  EXPECT_EQ(scene.playerTag->text, "Zed") << "the player's character carries the stored name";
  EXPECT_EQ(scene.botTag->text, "") << "bots are named by the roster, not by the menu";
  EXPECT_FALSE(menu.hackMoneyButton) << "the game's menu has no debug button";
}

class MenuSkinBadge : public ::testing::TestWithParam<std::pair<int, bool>> {};

TEST_P(MenuSkinBadge, ShowsFromTheBalanceThatBuysASkin) {
  const auto [cash, shown] = GetParam();
  MenuScene scene({.cash = cash});
  scene.harness.StepSeconds(0.6);
  EXPECT_EQ(scene.menu().newSkinBadge->activeSelf(), shown);
}

// The values 499 and 500 sit on either side of the price, so a comparison that is off by one
// fails. The generator makes names such as Cash499Hidden and Cash500Shown, using only letters and
// digits as the test framework requires.
INSTANTIATE_TEST_SUITE_P(Balances, MenuSkinBadge,
                         ::testing::Values(std::pair{0, false}, std::pair{499, false}, std::pair{500, true},
                                           std::pair{2000, true}),
                         [](const auto& info) {
                           return "Cash" + std::to_string(info.param.first) + (info.param.second ? "Shown" : "Hidden");
                         });

// The coins cross the limit in both directions: 499 + 1 = 500 makes the badge due, and 500 - 400 =
// 100 takes it away. Each change becomes visible only after the shop's closing event.
TEST(Menu, SkinBadgeIsReconsideredWhenTheShopCloses) {
  MenuScene scene({.cash = 499});
  scene.harness.StepSeconds(0.6);
  ProfileManager::instance->AddCash(1);
  EXPECT_FALSE(scene.menu().newSkinBadge->activeSelf()) << "a coin change alone leaves the badge";
  EventManager::Trigger(EventKind::CLOSE_SKINS);
  EXPECT_TRUE(scene.menu().newSkinBadge->activeSelf());
  ProfileManager::instance->AddCash(-400);
  EventManager::Trigger(EventKind::CLOSE_SKINS);
  EXPECT_FALSE(scene.menu().newSkinBadge->activeSelf()) << "spent in the shop";
}

TEST(Menu, SoundToggleClicksOnlyWhenSoundsComeBackOn) {
  MenuScene scene;
  scene.harness.StepSeconds(0.6);
  Menu& menu = scene.menu();

  scene.harness.Click(*menu.toggleSoundButton);
  EXPECT_FALSE(scene.game().SoundsOn());
  // The fallback of -1 tells a key that was never written from a stored 0 or 1.
  EXPECT_EQ(scene.harness.Store().GetInt("SoundsOn", -1), 1);
  EXPECT_EQ(MenuScene::Shown(menu.toggleSoundButton), menu.soundOffSpr.get());
  // The press that silences the game is itself silent. The next press is heard because sounds are
  // already back on when it is played, which brings the total to 1.
  EXPECT_EQ(scene.Clicks(), 0);

  scene.harness.Click(*menu.toggleSoundButton);
  EXPECT_TRUE(scene.game().SoundsOn());
  EXPECT_EQ(MenuScene::Shown(menu.toggleSoundButton), menu.soundOnSpr.get());
  EXPECT_EQ(scene.Clicks(), 1);
}

TEST(Menu, NameTagsShowExactlyWhileNamesAreOn) {
  MenuScene scene;
  scene.harness.StepSeconds(0.6);
  Menu& menu = scene.menu();
  // The first refresh leaves the player's fresh tag readable while names are on.
  EXPECT_TRUE(SameColor(scene.playerTag->color, Color::white()));
  const Color red{1, 0, 0, 1};
  // The bot's tag is made transparent by hand so that the white expected at the end can only come
  // from switching names on. Red is a colour the toggle never gives, so it shows whether the
  // inactive tag was touched.
  scene.botTag->color = Color::clear();
  scene.hiddenTag->color = red;

  scene.harness.Click(*menu.namesButton);
  EXPECT_FALSE(scene.game().NamesOn());
  EXPECT_EQ(scene.harness.Store().GetInt("NamesOn", -1), 0);
  EXPECT_EQ(MenuScene::Shown(menu.namesButton), menu.hideNamesSpr.get());
  EXPECT_EQ(scene.Clicks(), 1);
  EXPECT_TRUE(SameColor(scene.playerTag->color, Color::clear()));
  EXPECT_TRUE(SameColor(scene.botTag->color, Color::clear()));
  EXPECT_TRUE(SameColor(scene.hiddenTag->color, red)) << "a tag that is not active is left alone";

  scene.harness.Click(*menu.namesButton);
  EXPECT_TRUE(scene.game().NamesOn());
  EXPECT_EQ(MenuScene::Shown(menu.namesButton), menu.showNamesSpr.get());
  EXPECT_TRUE(SameColor(scene.playerTag->color, Color::white()));
  EXPECT_TRUE(SameColor(scene.botTag->color, Color::white()));
}

// No button is pressed here: the stored setting alone must reach both the player's tag and the
// button's sprite.
TEST(Menu, WithNamesStoredOffThePlayersTagStartsHidden) {
  MenuScene scene(MenuSetup{.namesOff = true});
  scene.harness.StepSeconds(0.6);
  EXPECT_TRUE(SameColor(scene.playerTag->color, Color::clear()));
  EXPECT_EQ(MenuScene::Shown(scene.menu().namesButton), scene.menu().hideNamesSpr.get());
}

TEST(Menu, EndingTheNameEditSavesOnlyARealName) {
  MenuScene scene;
  scene.harness.StepSeconds(0.6);

  // With nothing stored, an empty edit must leave the default name, write no key and make no
  // sound. The later empty edit covers the other case, where a saved name exists and must survive.
  scene.EndNameEdit("");
  EXPECT_EQ(scene.game().PlayerName(), "Player");
  EXPECT_FALSE(scene.harness.Store().HasKey("PlayerName"));
  EXPECT_EQ(scene.Clicks(), 0);

  scene.EndNameEdit("Zed");
  EXPECT_EQ(scene.game().PlayerName(), "Zed");
  EXPECT_EQ(scene.harness.Store().GetString("PlayerName"), "Zed");
  EXPECT_EQ(scene.playerTag->text, "Zed");
  EXPECT_EQ(scene.Clicks(), 1);

  scene.EndNameEdit("");
  EXPECT_EQ(scene.game().PlayerName(), "Zed") << "clearing the field keeps the saved name";
}

// A stored name as another build, an edited file or a damaged disk may leave it: the menu and the
// player's tag show at most the name field's 16 characters, as valid UTF-8, and the store keeps
// what it holds.
struct StoredNameCase {
  // Doubles as the test's name suffix, so it must consist of letters and digits and be unique in
  // the list.
  const char* name;
  std::string stored;
  std::string shown;
};

// The test framework finds this function through the type's namespace, so it must stay beside the
// struct. It prints the short name alone, which keeps a huge or invalid stored string out of the
// test output.
void PrintTo(const StoredNameCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

class MenuStoredName : public ::testing::TestWithParam<StoredNameCase> {};

TEST_P(MenuStoredName, ShowsTheFirstSixteenCharactersAndLeavesTheStoreAlone) {
  const StoredNameCase& c = GetParam();
  MenuScene scene({.name = c.stored});
  scene.harness.StepSeconds(0.6);
  EXPECT_EQ(scene.menu().playerPlaceholderText->text, c.shown);
  EXPECT_EQ(scene.playerTag->text, c.shown);
  EXPECT_EQ(scene.game().PlayerName(), c.shown);

  // Starting the round is a second path by which the player gets a name, so the limit is checked
  // again after it.
  scene.harness.Click(*scene.menu().startButton);
  scene.harness.StepSeconds(0.5);
  EXPECT_EQ(scene.playerTag->text, c.shown) << "the round names the player the same way";
  // Written as a plain truth check because an equality macro would print both strings on failure,
  // and one of them is a megabyte long.
  EXPECT_TRUE(scene.harness.Store().GetString("PlayerName") == c.stored) << "the stored name was rewritten";
}

// The limit counts characters, not bytes: sixteen three-byte characters are 48 bytes and stay
// whole. In the invalid case the stray byte FF becomes one replacement character (EF BF BD), and
// the cut-off sequence E6 BC becomes one more, not two.
INSTANTIATE_TEST_SUITE_P(
    Names, MenuStoredName,
    ::testing::Values(
        // 1 MiB of two-byte characters.
        StoredNameCase{"OneMegabyte", Repeat("\xCE\xA9", 512 * 1024), Repeat("\xCE\xA9", 16)},
        // 20 characters of one, two, three and four bytes: 16 of them are 40 bytes.
        StoredNameCase{"TwentyMultibyteCharacters", Repeat("a\xC3\xAB\xE6\xBC\xA2\xF0\x9F\x98\x80", 5),
                       Repeat("a\xC3\xAB\xE6\xBC\xA2\xF0\x9F\x98\x80", 4)},
        StoredNameCase{"SixteenCharactersStayWhole", Repeat("\xE6\xBC\xA2", 16), Repeat("\xE6\xBC\xA2", 16)},
        StoredNameCase{"InvalidBytes", "Zed\xFF\xE6\xBC", "Zed\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting from 0, two presses must give 1000, so each adds 500. The profile, the store, the
// menu's label and the win panel's label must all agree on that sum.
TEST(Menu, DebugMoneyButtonAddsCoinsAndEveryCoinLabelFollows) {
  MenuScene scene({.withDebugMoney = true});
  scene.harness.StepSeconds(0.6);
  Menu& menu = scene.menu();
  // Stops the test here if the button was not built, since the presses below dereference it.
  ASSERT_TRUE(menu.hackMoneyButton);

  scene.harness.Click(*menu.hackMoneyButton);
  scene.harness.Click(*menu.hackMoneyButton);
  EXPECT_EQ(scene.cash(), 1000);
  EXPECT_EQ(scene.harness.Store().GetInt("PLAYER_CASH"), 1000);
  EXPECT_EQ(menu.moneyText->text, "1000");
  EXPECT_EQ(scene.harness.Engine().FindObjectOfType<Win>()->moneyText->text, "1000");
}

TEST(Menu, StartBeginsTheCountdownAndTheMenuMakesWay) {
  MenuScene scene;
  scene.harness.StepSeconds(0.6);
  Menu& menu = scene.menu();

  scene.harness.Click(*menu.startButton);
  // Pressed again with no frame in between, so the menu must refuse the second press at once
  // instead of waiting for its panel to be gone.
  scene.harness.Click(*menu.startButton);
  EXPECT_EQ(scene.game().State(), State::Countdawn);
  EXPECT_EQ(scene.Clicks(), 1) << "a second press while the menu leaves is not taken";
  EXPECT_EQ(scene.playerTag->text, "Player");

  scene.harness.StepSeconds(0.5);
  EXPECT_FALSE(menu.panel->activeSelf());
  // The panel is hidden while the Menu component stays active, so the component must not sit on
  // the object that is switched off.
  EXPECT_TRUE(menu.isActiveAndEnabled()) << "the menu keeps listening with its panel gone";
}

TEST(Menu, StartNamesThePlayerThatIsThereThen) {
  MenuScene scene({.name = "Zed"});
  scene.harness.StepSeconds(0.6);
  ASSERT_EQ(scene.playerTag->text, "Zed");
  // The character is made anew after the menu's first refresh, as a change of skin does.
  Destroy(*FindWithTag("Player"));
  scene.harness.Step();
  Text& fresh = MenuScene::Player(scene.harness.Engine());
  // The new tag is still empty after a frame, which shows that the menu does not name new
  // characters by itself. The name seen below therefore comes from the start press, which must
  // look the player up afresh.
  scene.harness.Step();
  EXPECT_EQ(fresh.text, "");

  scene.harness.Click(*scene.menu().startButton);
  EXPECT_EQ(fresh.text, "Zed");
}

// Each pass builds its own scene and store. The claimed case ends after the badge check, as it has
// nothing to collect; the other goes on to open the calendar, claim and close it.
TEST(Menu, DailyRewardBadgeShowsExactlyWhileARewardIsWaiting) {
  for (const bool claimedToday : {true, false}) {
    SCOPED_TRACE(claimedToday ? "today's reward already claimed" : "the first reward waiting");
    MenuScene scene({.dailyRewardClaimedToday = claimedToday});
    scene.harness.StepSeconds(0.6);
    GameObject& badge = *scene.menu().dailyRewardWarningBadge;
    EXPECT_EQ(badge.activeSelf(), !claimedToday);
    if (claimedToday) continue;

    DailyRewards& calendar = *DailyRewards::instance;
    scene.harness.Click(*scene.menu().dailyRewardButton);
    ASSERT_TRUE(calendar.panel->activeSelf());
    scene.harness.Tap(*calendar.claimButton->GetComponent<RectTransform>());
    // Claiming alone does not refresh the badge. It goes out only after the close button is
    // tapped, when the menu asks the calendar again.
    EXPECT_TRUE(badge.activeSelf()) << "the menu looks again when the calendar closes";
    scene.harness.Tap(*calendar.closeButton->GetComponent<RectTransform>());
    EXPECT_FALSE(calendar.panel->activeSelf());
    EXPECT_FALSE(badge.activeSelf());
  }
}

TEST(Menu, ShortcutButtonsOpenTheShopAndTheDailyRewards) {
  MenuScene scene;
  scene.harness.StepSeconds(0.6);
  scene.harness.Click(*scene.menu().skinsButton);
  EXPECT_EQ(scene.opened().skins, 1);
  // Both counters are read after each press, so a button that announced the other's event, or
  // both, would be caught.
  EXPECT_EQ(scene.opened().dailyRewards, 0);
  scene.harness.Click(*scene.menu().dailyRewardButton);
  EXPECT_EQ(scene.opened().skins, 1);
  EXPECT_EQ(scene.opened().dailyRewards, 1);
}

// While disabled, the menu must miss both a button press and a coin change: the balance becomes 10
// + 5 = 15, yet the label keeps 10. Enabling must reread the balance, because the event that
// carried the change has passed, and must also connect the buttons again.
TEST(Menu, DisabledMenuLetsGoOfItsButtonsAndTheBusUntilEnabledAgain) {
  MenuScene scene({.cash = 10});
  scene.harness.StepSeconds(0.6);
  Menu& menu = scene.menu();

  menu.SetEnabled(false);
  scene.harness.Click(*menu.toggleSoundButton);
  ProfileManager::instance->AddCash(5);
  EXPECT_TRUE(scene.game().SoundsOn());
  EXPECT_EQ(menu.moneyText->text, "10");

  menu.SetEnabled(true);
  scene.harness.StepSeconds(0.2);
  EXPECT_EQ(menu.moneyText->text, "15") << "the labels catch up once enabled";
  scene.harness.Click(*menu.toggleSoundButton);
  EXPECT_FALSE(scene.game().SoundsOn());
}

// The whole classic arena, from its boot scene to the menu.
struct ClassicMenu {
  Harness harness;
  // Goes through the boot scene as the game does instead of loading the arena directly. The wait
  // is the boot time plus 1.1 seconds, which covers the change of scene and the menu's first
  // refresh.
  ClassicMenu() {
    scenes::RegisterArena(harness.Engine(), scenes::Arena::Classic);
    harness.LoadScene(scenes::kBootScene);
    harness.StepSeconds(scenes::kBootSeconds + 1.1);
  }
  Menu& menu() { return *FindObjectOfType<Menu>(); }
  // Matches by clip name, so two clips with the same name would be counted together.
  int Played(const std::shared_ptr<AudioClip>& clip) {
    const auto& played = harness.PlayedClips();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip->name(); }));
  }
};

// Disabling and enabling must leave each button with one subscription. A doubled one would show as
// a second click sound, a second intro or too many bots, so the test counts all three.
TEST(Menu, SwitchedOffAndOnAgainStartStillSlidesThePanelAwayAndStartsOneRound) {
  ClassicMenu game;
  ASSERT_EQ(game.harness.Engine().activeSceneIndex(), scenes::kArenaScene);
  Menu& menu = game.menu();
  menu.SetEnabled(false);
  game.harness.Step();
  menu.SetEnabled(true);
  game.harness.StepSeconds(0.2);

  game.harness.Click(*menu.startButton);
  game.harness.StepSeconds(0.1);
  // Comes 0.1 seconds after the first press, while the panel is still moving. The single click
  // sound counted below proves that this press was ignored.
  game.harness.Click(*menu.startButton);  // an impatient second press while the panel leaves
  game.harness.StepSeconds(0.5);
  EXPECT_FALSE(menu.panel->activeSelf());

  // Long enough for the countdown to run out, so the state is Game and the bots are present when
  // they are counted.
  game.harness.StepSeconds(4);
  EXPECT_EQ(GameManager::Instance->State(), State::Game);
  EXPECT_EQ(game.Played(GameSounds::Of(game.harness.Engine()).click), 1);
  EXPECT_EQ(game.Played(GameSounds::Of(game.harness.Engine()).countdownGo), 1) << "one intro";
  EXPECT_EQ(FindGameObjectsWithTag("Bot").size(), static_cast<std::size_t>(scenes::kClassicBotCount));
  EXPECT_EQ(BotsManager::Instance->BotsLeft(), scenes::kClassicBotCount);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
