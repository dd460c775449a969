// The round HUD of the sinking-floor arenas: the countdown that spawns the bots and starts the
// round, the bots-left count and the win check with the falling bot still counted, the death that
// ends the round for good, placements, restart credits and the reload of scene 0, the names file,
// the names toggle, the player's name and the session-ad offer.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "arenas/hex_manager.h"
#include "arenas/preset.h"
#include "characters/controls.h"
#include "characters/name.h"
#include "characters/name_ui.h"
#include "core/spawn_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "support/hud_scene.h"
#include "ui/ui_manager.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using hud_test::CharacterDef;
using hud_test::HudScene;

namespace {

// Puts the character at height 1 and leaves x and z alone, so no real fall is simulated. The
// callers step the scene afterwards, because the HUD's reaction is only looked for in the frames
// that follow the move.
void Fall(Controls& character) {
  Vector3 p = character.transform().position();
  p.y = 1;
  character.transform().SetPosition(p);
}

TEST(UIManagerTest, TheCountdownSpawnsTheBotsThenStartsTheRound) {
  HudScene scene;
  Engine& engine = scene.Engine();
  // The controller has one looping state and no transition that uses "count", so the trigger stays
  // set once fired and GetBool can still see it after the click.
  AnimatorControllerBuilder countdown("countdown");
  countdown.Trigger("count").State("Idle", 1, true);
  auto& animation = engine.CreateGameObject("Countdown").AddComponent<Animator>();
  animation.SetController(countdown.Build());
  scene.hud->countDownAnim = animation;
  auto& spawner = engine.CreateGameObject("SpawnManager").AddComponent<SpawnManager>();
  // Three points give room for the three characters the test ends with: one player and the two
  // bots that the label shows right after the click.
  for (float x : {0.0f, -3.0f, 3.0f}) {
    GameObject& point = engine.CreateGameObject("SpawnPoint");
    point.transform().SetPosition({x, 10, 0});
    spawner.spawnPoints.push_back(point.transform());
  }
  // Both prefabs start with canMove off, so a true value at the end can only come from the start
  // of the round, not from the prefab.
  const Prefab player = scene.CharacterPrefab({.tag = "Player", .canMove = false});
  const Prefab bot = scene.CharacterPrefab({.tag = "Bot", .canMove = false});
  spawner.playerPrefab = {player, player};
  spawner.botPrefab = {bot, bot};
  scene.harness.Step(2);
  EXPECT_FALSE(scene.joystickPanel->activeSelf()) << "hidden from the start";
  EXPECT_EQ(scene.botCountText->text, "0");

  scene.harness.Click(*scene.startBtn);
  EXPECT_TRUE(animation.GetBool("count"));
  EXPECT_EQ(scene.botCountText->text, "2");
  EXPECT_TRUE(scene.inGamePanel->activeSelf());
  EXPECT_EQ(scene.Plays("countdown"), 1);
  EXPECT_FALSE(scene.startBtn->gameObject().activeSelf());
  EXPECT_FALSE(scene.namesButton->gameObject().activeSelf());
  EXPECT_FALSE(scene.rankObject->activeSelf());
  EXPECT_TRUE(scene.startPanel->activeSelf());

  // The clock stands just past the two-second mark here: the music must be running while the
  // joystick stays hidden and nobody can move yet. Moving this step later would mix the two stages
  // of the countdown.
  scene.harness.StepSeconds(2.1);
  bool looped = false;
  for (const PlayedClip& p : scene.harness.PlayedClips()) looped = looped || (p.clip == "music" && p.loop);
  EXPECT_TRUE(looped) << "the music starts two seconds in";
  EXPECT_FALSE(scene.joystickPanel->activeSelf());
  for (Controls* c : FindObjectsOfType<Controls>()) EXPECT_FALSE(c->canMove);

  // About 3.6 seconds after the click (2.1 + 1.5) the countdown must be over, with the start panel
  // swapped for the joystick.
  scene.harness.StepSeconds(1.5);
  EXPECT_TRUE(scene.joystickPanel->activeSelf());
  EXPECT_FALSE(scene.startPanel->activeSelf());
  const std::vector<Controls*> characters = FindObjectsOfType<Controls>();
  // An assertion that stops the test, because the loop below would pass without checking anything
  // if no character had been spawned.
  ASSERT_EQ(characters.size(), 3u);
  for (Controls* c : characters) EXPECT_TRUE(c->canMove) << c->gameObject().name();
}

// The HUD is disabled only after two steps, when it has already started up. A click that still
// opened the in-game panel would mean a button handler outlived the disabling.
TEST(UIManagerTest, ADisabledHudLetsGoOfItsButtons) {
  HudScene scene;
  scene.harness.Step(2);
  scene.hud->SetEnabled(false);
  scene.harness.Click(*scene.startBtn);
  EXPECT_FALSE(scene.inGamePanel->activeSelf());
}

// Two bots and the player. The first bot to fall still counts itself; the last one leaves a count
// of one: the player is first.
TEST(UIManagerTest, TheLastBotFallingWinsFirstPlace) {
  HudScene scene;
  Controls& player = scene.Character({.tag = "Player", .position = {0, 10, 0}});
  // Characters made without a tag count as bots here: with three characters in the scene, the
  // label reads 2.
  Controls& first = scene.Character({.position = {-3, 10, 0}});
  Controls& last = scene.Character({.position = {3, 10, 0}});
  scene.harness.Step(2);
  EXPECT_EQ(scene.botCountText->text, "2");

  Fall(first);
  scene.harness.Step(2);
  EXPECT_FALSE(first.gameObject().activeSelf());
  EXPECT_EQ(scene.hud->botCount, 2);
  EXPECT_FALSE(scene.winPanel->activeSelf());

  Fall(last);
  scene.harness.Step(2);
  EXPECT_TRUE(scene.winPanel->activeSelf());
  EXPECT_FALSE(scene.inGamePanel->activeSelf());
  EXPECT_EQ(scene.placeText->text, "1ST");
  EXPECT_EQ(scene.harness.Store().GetInt("Rank"), 1);
  EXPECT_EQ(scene.Plays("win"), 1);
  EXPECT_FALSE(player.canMove) << "the player dances";
  // Winning only sets the amount to be added. The stored cash changes when a button is clicked, as
  // the Restart cases check.
  EXPECT_EQ(scene.hud->cashToAdd(), UIManager::kWinCash);
}

TEST(UIManagerTest, ABotFallingAfterThePlayerDiedChangesNothing) {
  HudScene scene;
  Controls& player = scene.Character({.tag = "Player", .position = {0, 10, 0}});
  Controls& one = scene.Character({.position = {-3, 10, 0}});
  Controls& two = scene.Character({.position = {3, 10, 0}});
  scene.harness.Step(2);
  Fall(player);
  scene.harness.Step(2);
  EXPECT_TRUE(scene.deathPanel->activeSelf());
  // Both bots are still standing when the player falls, so the count is 2 and the label is that
  // number as an ordinal.
  EXPECT_EQ(scene.placeText->text, "2ND");
  EXPECT_EQ(scene.hud->cashToAdd(), UIManager::kDeathCash);

  // Both bots go down before the next step, which would otherwise leave no opponent. Each effect
  // of a win is then checked to be absent: panel, label, stored rank, sound and the larger credit.
  Fall(one);
  Fall(two);
  scene.harness.Step(2);
  EXPECT_FALSE(scene.winPanel->activeSelf());
  EXPECT_EQ(scene.placeText->text, "2ND");
  EXPECT_EQ(scene.harness.Store().GetInt("Rank"), 0);
  EXPECT_EQ(scene.Plays("win"), 0);
  EXPECT_EQ(scene.hud->cashToAdd(), UIManager::kDeathCash);
}

struct PlaceCase {
  int botCount;
  const char* text;
};

// GoogleTest finds this overload through the parameter's namespace and uses it in failure
// messages, in place of a dump of the object's bytes. It must stay in the same namespace as the
// struct.
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.text;
}

class Placement : public ::testing::TestWithParam<PlaceCase> {};

// Sets the count directly and calls PlaceCheck, so no round has to be played. The second label
// proves that the whole placeText list is written, not just its first entry.
TEST_P(Placement, ShowsInEveryPlaceLabel) {
  HudScene scene;
  auto& second = scene.Engine().CreateGameObject("Place2").AddComponent<Text>();
  scene.hud->placeText.push_back(second);
  scene.hud->botCount = GetParam().botCount;
  scene.hud->PlaceCheck();
  EXPECT_EQ(scene.placeText->text, GetParam().text);
  EXPECT_EQ(second.text, GetParam().text);
}

// The suffix depends on the whole number, not on its last digit: 1, 2 and 3 have their own, while
// 0, 11 and 21 all take TH. The label doubles as the test's name, so it must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Places, Placement,
                         ::testing::Values(PlaceCase{1, "1ST"}, PlaceCase{2, "2ND"}, PlaceCase{3, "3RD"},
                                           PlaceCase{4, "4TH"}, PlaceCase{0, "0TH"}, PlaceCase{11, "11TH"},
                                           PlaceCase{21, "21TH"}),
                         [](const auto& info) { return std::string(info.param.text); });

// One flag drives the whole case: it picks who falls and which button is clicked afterwards, and
// the credit is the stored cash expected from that path.
struct RestartCase {
  const char* name;
  bool won;
  int credit;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
  *os << c.name;
}

class Restart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(Restart, CreditsTheRoundAndLoadsSceneZero) {
  const RestartCase& c = GetParam();
  HudScene scene;
  Controls& player = scene.Character({.tag = "Player", .position = {0, 10, 0}});
  Controls& bot = scene.Character({.position = {3, 10, 0}});
  scene.harness.Step(2);
  // With a single bot in the scene, its fall alone wins the round, while the player's fall ends it
  // as a death.
  Fall(c.won ? bot : player);
  scene.harness.Step(2);

  scene.harness.Click(c.won ? *scene.continueBtn : *scene.restartBtn);
  EXPECT_EQ(scene.harness.Store().GetInt("PLAYER_CASH"), c.credit);
  EXPECT_EQ(scene.cashText->text, std::to_string(c.credit));
  // The credit is already stored and shown while the round's scene is still active; the load
  // follows within 0.6 seconds. Checking the index on both sides of the wait pins that order.
  EXPECT_EQ(SceneManager::activeSceneIndex(), hud_test::kRoundScene);
  scene.harness.StepSeconds(0.6);
  EXPECT_EQ(SceneManager::activeSceneIndex(), 0);
  // The HUD is gone once scene 0 has loaded, so scene.hud must not be used past this point.
  EXPECT_EQ(FindObjectOfType<UIManager>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Results, Restart,
                         ::testing::Values(RestartCase{"AfterAWin", true, UIManager::kWinCash},
                                           RestartCase{"AfterAFall", false, UIManager::kDeathCash}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NamesCase {
  const char* name;
  const char* file;
  std::vector<std::string> names;
};

void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << c.name;
}

class NamesFile : public ::testing::TestWithParam<NamesCase> {};

// The names are read when the HUD is enabled. The file is set after the HUD was built, so it is
// switched off and on again to read the new text, and the list is ready without a step.
TEST_P(NamesFile, SplitsAtEveryLineFeed) {
  HudScene scene;
  scene.hud->namesFile = GetParam().file;
  scene.hud->SetEnabled(false);
  scene.hud->SetEnabled(true);
  EXPECT_EQ(scene.hud->names, GetParam().names);
}

// Line feeds separate names and do not end them: "Ann\nBo\n" gives three entries, the last one
// empty. A carriage return stays part of its name, and text without a line feed gives a single
// entry.
INSTANTIATE_TEST_SUITE_P(Files, NamesFile,
                         ::testing::Values(NamesCase{"TrailingLineFeed", "Ann\nBo\n", {"Ann", "Bo", ""}},
                                           NamesCase{"CarriageReturnsKept", "Ann\r\nBo", {"Ann\r", "Bo"}},
                                           NamesCase{"OneName", "Solo", {"Solo"}},
                                           NamesCase{"Empty", "", {""}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tag as the classic characters carry it: a "Name"-tagged object whose Name shows a label.
Name& Tag(Engine& engine, Color colour) {
  GameObject& object = engine.CreateGameObject("Tag");
  object.SetTag("Name");
  auto& label = object.AddComponent<Text>();
  label.color = colour;
  auto& name = object.AddComponent<Name>();
  name.nameText = label;
  return name;
}

TEST(UIManagerTest, TheNamesButtonStoresThePreferenceAndFlipsEveryTag) {
  HudScene scene;
  // These locals keep the sprites alive through both clicks, since the HUD is handed plain
  // pointers.
  auto shown = std::make_shared<Sprite>("names on", 4, 4);
  auto hidden = std::make_shared<Sprite>("names off", 4, 4);
  scene.hud->showNamesSpr = shown.get();
  scene.hud->hideNamesSpr = hidden.get();
  scene.harness.StepSeconds(1);
  // The flip goes by each tag's own colour: clear turns white, and any other colour tried here,
  // grey included, turns clear. Grey is therefore not remembered.
  Name& white = Tag(scene.Engine(), Color::white());
  Name& clear = Tag(scene.Engine(), Color::clear());
  Name& grey = Tag(scene.Engine(), Color{0.5f, 0.5f, 0.5f, 1});
  Name& away = Tag(scene.Engine(), Color::white());
  away.gameObject().SetActive(false);

  scene.harness.Click(*scene.namesButton);
  // The default of -1 tells a stored 0 from a key that was never written. The first click stores
  // 0, so names count as shown until then.
  EXPECT_EQ(scene.harness.Store().GetInt("NamesOn", -1), 0);
  EXPECT_EQ(scene.namesButton->GetComponent<Image>()->sprite.get(), hidden.get());
  EXPECT_EQ(white.nameText->color, Color::clear());
  EXPECT_EQ(clear.nameText->color, Color::white());
  EXPECT_EQ(grey.nameText->color, Color::clear());
  EXPECT_EQ(away.nameText->color, Color::white()) << "inactive tags are left alone";

  scene.harness.Click(*scene.namesButton);
  EXPECT_EQ(scene.harness.Store().GetInt("NamesOn", -1), 1);
  EXPECT_EQ(scene.namesButton->GetComponent<Image>()->sprite.get(), shown.get());
  EXPECT_EQ(white.nameText->color, Color::white());
}

TEST(UIManagerTest, AnEmptyNameChangesNothingAndATypedOneShowsOverThePlayer) {
  HudScene scene;
  GameObject& player = Instantiate(scene.CharacterPrefab({.tag = "Player"}));
  Text* label = player.GetComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  label->text = "before";
  scene.harness.StepSeconds(0.2);
  EXPECT_EQ(scene.playerPlaceholderText->text, "Player");

  scene.hud->OnEndEditName("");
  // HasKey is used because reading the string could not tell an untouched key from one overwritten
  // with an empty name.
  EXPECT_FALSE(scene.harness.Store().HasKey("PlayerName"));
  EXPECT_EQ(label->text, "before");

  // One call both stores the name and updates the label of the player already in the scene, with
  // no step in between.
  scene.hud->OnEndEditName("Zed");
  EXPECT_EQ(scene.harness.Store().GetString("PlayerName"), "Zed");
  EXPECT_EQ(label->text, "Zed");
}

// The two buttons lock within the call itself, while the panel waits for the delay: still hidden
// at once, visible at 1.05 seconds for a delay of 1.
TEST(UIManagerTest, TheSessionAdOfferHoldsTheButtonsAndShowsAfterItsDelay) {
  HudScene scene;
  scene.harness.Step(2);
  scene.hud->ShowSessionADWithDelay(1);
  EXPECT_FALSE(scene.restartBtn->interactable);
  EXPECT_FALSE(scene.continueBtn->interactable);
  EXPECT_FALSE(scene.adPanel->activeSelf());
  scene.harness.StepSeconds(1.05);
  EXPECT_TRUE(scene.adPanel->activeSelf());
}

struct ThemeCase {
  const char* name;
  int val;
  Constants::Presets theme;  // the floor's theme after the change
};

void PrintTo(const ThemeCase& c, std::ostream* os) {
  *os << c.name;
}

class Theme : public ::testing::TestWithParam<ThemeCase> {};

// The floor starts on LAVA; a theme change sets the preset (0-4 only) and the splash index, and
// recolours the tiles.
TEST_P(Theme, SetsTheFloorsPresetAndTheSplashThenRecolours) {
  const ThemeCase& c = GetParam();
  HudScene scene;
  Engine& engine = scene.Engine();
  auto& preset = engine.CreateGameObject("Preset").AddComponent<Preset>();
  preset.themeColor = Constants::Presets::LAVA;
  // Base colours vary only in red and outlines only in green, from 0.1 to 0.5, so a wrong index or
  // swapped lists would show up in the comparison.
  for (int i = 0; i < 5; ++i) {
    const float v = 0.1f * static_cast<float>(i + 1);
    preset.hexBaseColors.push_back({v, 0, 0, 1});
    preset.hexOutlineColors.push_back({0, v, 0, 1});
  }
  GameObject& tile = engine.CreateGameObject("Tile");
  auto& renderer = tile.AddComponent<MeshRenderer>();
  renderer.SetSharedMaterials({std::make_shared<Material>("body"), std::make_shared<Material>("outline")});
  auto& floor = engine.CreateGameObject("HexManager").AddComponent<HexManager>();
  floor.preset = preset;
  floor.hexMeshes = {renderer};
  scene.harness.Step();

  scene.hud->ChangeTheme(c.val);
  EXPECT_EQ(preset.themeColor, c.theme);
  // The splash index takes the value as given, even outside the preset range: 7 is stored as 7
  // while the theme stays LAVA.
  EXPECT_EQ(FXManager::instance->splashNum, c.val);
  // The colour lists are indexed through ColorIndex rather than by the raw value, which for 7
  // would run past their five entries. Material 0 takes the base colour and material 1 the
  // outline.
  const int colour = Preset::ColorIndex(c.theme);
  EXPECT_EQ(renderer.sharedMaterials()[0]->color(), preset.hexBaseColors[static_cast<std::size_t>(colour)]);
  EXPECT_EQ(renderer.sharedMaterials()[1]->color(),
            preset.hexOutlineColors[static_cast<std::size_t>(colour)]);
}

INSTANTIATE_TEST_SUITE_P(Values, Theme,
                         ::testing::Values(ThemeCase{"Slime", 1, Constants::Presets::SLIME},
                                           ThemeCase{"HexGround", 4, Constants::Presets::HEX_GROUND},
                                           ThemeCase{"SevenSplashesOnly", 7, Constants::Presets::LAVA}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
