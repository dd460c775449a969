/*
 * Builds the round HUD as one tree of UI objects under a single canvas and hands its parts to
 * UIManager. BuildHexagonHud makes the canvas and the manager first, because the panel builders
 * write straight into the manager's fields, and the order in which it calls them is also the
 * drawing order. The joystick, the in-game panel, the countdown label, the result cards and the ad
 * offer are switched off once built, so the start panel and the coin balance are what shows at
 * first. The rank ladder travels back through a reference parameter and is returned beside the
 * manager.
 */
#include "scenes/hexagon_hud.h"

#include <string>

#include <fmt/format.h>

#include "content/game_sounds.h"
#include "content/names_list.h"
#include "content/palette.h"
#include "content/sprite_art.h"
#include "core/constants.h"
#include "core/spawn_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "scenes/arena_cards.h"
#include "scenes/classic_panels.h"
#include "scenes/reward_button_wiggle.h"
#include "scenes/scene_kit.h"
#include "services/ad_manager.h"
#include "ui/count_down_text.h"
#include "ui/pop_in.h"
#include "ui/rank.h"
#include "ui/ui_manager.h"
#include "ui/watch_ad_reward.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Half the 1080 x 1920 layout of the classic screens: sizes here are on the 540 x 960 canvas, so
// the art direction's least text height of 36 is 18 here and a primary button at least 180 x 70.
const TextStyle kInk{.size = 26, .color = palette::Ink, .outline = 0};
// Dark blue at 45 percent opacity, used both for faint text (the placeholder, the rank label) and
// for the backdrops of the death and ad panels, so a change here shows in both roles.
const Color kDimmed = palette::Hex(0x1A1A2E, 0.45f);
constexpr Vector2 kRoundSize{90, 90};
// The three round buttons, 20 apart, centred over START.
constexpr float kRoundRowY = 250;
// The step of 110 is the button width of 90 plus the gap of 20, so columns 0, 1 and 2 land at x
// -110, 0 and 110. Another button size needs another step, and a fourth column would pull the row
// off centre.
constexpr Vector2 RoundButtonAt(int column) {
  return {-110.0f + 110.0f * static_cast<float>(column), kRoundRowY};
}

// "3", "2", "1" a second apart after half a second's pause, "GO!" as the round starts.
std::shared_ptr<const AnimatorController> CountdownAnimator() {
  // The builder runs on the first call only; later calls share the same const controller, so
  // nothing that belongs to one HUD may be kept in it.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    AnimatorControllerBuilder b("round countdown");
    b.Trigger("count");
    // The numbers are lengths in seconds: 0.5 for Ready and 1 each for Three, Two and One put the
    // start of Go at 3.5 s, which is kCountdownSeconds in the header. Changing a length here means
    // changing that constant too, or "GO!" and the round's start drift apart.
    b.State("Hidden", 1).State("Ready", 0.5f, false);
    b.State("Three", 1, false).State("Two", 1, false).State("One", 1, false).State("Go", 0.8f, false);
    // The events sit at time 0, so the label changes as its state begins. Coming back to Hidden
    // after Go is what sends "Hide" and takes "GO!" off the screen, 0.8 s after the round has
    // started.
    b.Event("Hidden", 0, "Hide");
    b.Event("Three", 0, "Show 3")
        .Event("Two", 0, "Show 2")
        .Event("One", 0, "Show 1")
        .Event("Go", 0, "Show GO!");
    // The trigger is the one way out of Hidden; from there the chain runs by itself until it is
    // back in Hidden, ready for the next round's trigger.
    b.Transition("Hidden", "Ready").If("count");
    // An exit time of 1 means the whole length of the state, not one second: Ready is left after
    // its 0.5 s.
    b.Transition("Ready", "Three").ExitTime(1);
    b.Transition("Three", "Two").ExitTime(1);
    b.Transition("Two", "One").ExitTime(1);
    b.Transition("One", "Go").ExitTime(1);
    b.Transition("Go", "Hidden").ExitTime(1);
    return b.Build();
  }();
  return controller;
}

// Coin icon and balance at the top-left corner.
Text& CoinCounter(Transform& canvas) {
  Engine& engine = canvas.gameObject().engine();
  UiImage(canvas, "Coin icon",
          {.sprite = CoinIconSprite(engine),
           .anchor = {0, 1},
           .pos = {50, -50},
           .size = {54, 54},
           .raycastTarget = false});
  // Stands outside the start panel, so the balance stays on screen when that panel is hidden. The
  // caller stores the returned text in the manager's cashText; "0" is only what it starts with.
  return UiText(canvas, "Coins",
                {.text = "0",
                 .anchor = {0, 1},
                 .pos = {175, -50},
                 .size = {180, 60},
                 .style = {.size = 40, .outline = 3, .alignment = TextAnchor::MiddleLeft}});
}

// The round faces' nine-slice borders are made for the 1080 x 1920 canvas and would swallow the
// icon at half that: they are drawn whole, scaled to the button.
Button& RoundButton(Transform& parent, const std::string& name, const std::shared_ptr<Sprite>& face,
                    Vector2 anchor, Vector2 pos, Vector2 size = kRoundSize) {
  Button& button = UiButton(parent, name, {.face = face, .anchor = anchor, .pos = pos, .size = size});
  // Relies on UiButton putting the Image on the button's own object, not on a child.
  button.GetComponent<Image>()->type = ImageType::Simple;
  return button;
}

// The form for the row over START: the column gives the place, measured from the bottom centre of
// the parent, and the size is kRoundSize.
Button& RoundButton(Transform& parent, const std::string& name, const std::shared_ptr<Sprite>& face,
                    int column) {
  return RoundButton(parent, name, face, {0.5f, 0}, RoundButtonAt(column));
}

// The card at the top of the start screen: the player's name with the single-colour switch beside
// it, and the rank ladder under them (start trophy, five dots, end trophy). Hidden with the start
// buttons when the countdown begins.
void BuildProfileCard(Engine& engine, Transform& panel, UIManager& hud, Rank*& rankOut) {
  Image& card = UiImage(panel, "Rank",
                        {.sprite = PanelSprite(engine),
                         .anchor = {0.5f, 1},
                         .pos = {0, -330},
                         .size = {460, 220},
                         .type = ImageType::Sliced});
  Transform& face = card.transform();
  // This field holds the card's object, not the Rank component. The component is added to the same
  // object further down and leaves through rankOut, so hiding the card switches off the ladder
  // with it.
  hud.rank = card.gameObject();
  // The title goes with the card, out of the countdown's way.
  UiText(face, "Title",
         {.text = "ZUMBLY",
          .anchor = {0.5f, 1},
          .pos = {0, 85},
          .size = {500, 90},
          .style = {.size = 72, .color = palette::Yellow, .outline = 5}});

  // Set 45 left of centre to leave room for the colour switch: the field ends at x 115 and the
  // switch, 72 wide around 175, begins at 139, both inside the card's half width of 230.
  Image& field = UiImage(face, "Name input",
                         {.sprite = PanelSprite(engine),
                          .anchor = {0.5f, 1},
                          .pos = {-45, -50},
                          .size = {320, 64},
                          .type = ImageType::Sliced,
                          .color = palette::Hex(0xDCE6F5)});
  auto& input = field.gameObject().AddComponent<InputField>();
  input.SetCharacterLimit(16);
  Text& typed = UiText(field.transform(), "Name",
                       {.size = {300, 60}, .style = {.size = 28, .color = palette::Ink, .outline = 0}});
  Text& placeholder = UiText(field.transform(), "Name placeholder",
                             {.size = {300, 60}, .style = {.size = 28, .color = kDimmed, .outline = 0}});
  // The typed text and the placeholder lie on the same spot, and the input field and the manager
  // are given the same two objects, so what either one writes there the other sees.
  input.textComponent = typed;
  input.placeholder = placeholder;
  hud.playerNameText = typed;
  hud.playerPlaceholderText = placeholder;
  // The listener keeps a Ref and tests it, so an edit that ends after the manager is gone does
  // nothing.
  input.onEndEdit.AddPersistentListener([h = Ref<UIManager>(hud)](const std::string& text) {
    if (h) h->OnEndEditName(text);
  });

  // Everybody in one plain colour from the next spawn on; the spawner keeps the choice.
  Button& unicolor = RoundButton(face, "Single colour",
                                 RoundIconButtonSprite(engine, "Single Colour Button", BotIconSprite(engine)),
                                 {0.5f, 1}, {175, -50}, {72, 72});
  // The spawner is looked up at the click and not while building, so the HUD can be built before
  // there is one; with none the click does nothing.
  unicolor.onClick.AddPersistentListener([] {
    if (SpawnManager::instance) SpawnManager::instance->UniColorButton();
  });

  UiText(face, "Rank label",
         {.text = "WIN TO LIGHT A DOT",
          .anchor = {0.5f, 1},
          .pos = {0, -112},
          .size = {420, 36},
          .style = {.size = 20, .color = kDimmed, .outline = 0}});
  // The ladder opens on its first step, bronze to silver with five unlit dots. The later trophies
  // and the lit dot are handed over below as sprites to swap in.
  auto& ladder = card.gameObject().AddComponent<Rank>();
  ladder.startTrophy = UiImage(face, "Start trophy",
                               {.sprite = TrophySprite(engine, Constants::Ranks::Bronze),
                                .anchor = {0.5f, 0},
                                .pos = {-170, 55},
                                .size = {76, 76},
                                .raycastTarget = false});
  ladder.endTrophy = UiImage(face, "End trophy",
                             {.sprite = TrophySprite(engine, Constants::Ranks::Silver),
                              .anchor = {0.5f, 0},
                              .pos = {170, 55},
                              .size = {76, 76},
                              .raycastTarget = false});
  // The dots must be added from left to right, since their index in dotsImages is the only thing
  // that tells them apart. They stand at x -100, -50, 0, 50 and 100, between the trophies at -170
  // and 170.
  for (int i = 0; i < 5; ++i) {
    ladder.dotsImages.push_back(UiImage(face, fmt::format("Dot {}", i + 1),
                                        {.sprite = DotSprite(engine, false),
                                         .anchor = {0.5f, 0},
                                         .pos = {-100.0f + 50.0f * static_cast<float>(i), 55},
                                         .size = {32, 32},
                                         .color = palette::PrimaryGreen,
                                         .raycastTarget = false}));
  }
  // These are plain pointers taken from shared ones that are dropped at the end of each line, so
  // the sprites have to be owned elsewhere for as long as the ladder uses them.
  ladder.silverTrophySpr = TrophySprite(engine, Constants::Ranks::Silver).get();
  ladder.goldTrophySpr = TrophySprite(engine, Constants::Ranks::Gold).get();
  ladder.platinumTrophySpr = TrophySprite(engine, Constants::Ranks::Platinum).get();
  ladder.greenDot = DotSprite(engine, true).get();
  rankOut = &ladder;
}

// The profile card, the round buttons, the way back and START are all children of this one panel,
// so switching off startPanel removes them together.
void BuildStartPanel(Engine& engine, Transform& canvas, UIManager& hud, Rank*& rankOut) {
  GameObject& panel = UiFill(canvas, "Start panel").gameObject();
  hud.startPanel = panel;
  Transform& screen = panel.transform();
  BuildProfileCard(engine, screen, hud, rankOut);

  // Both faces are made up front and given to the manager along with the button, so that switching
  // names on or off is only a change of sprite. The button starts with the "on" face.
  const auto namesOn = RoundIconButtonSprite(engine, "Names On Button", NamesOnIconSprite(engine));
  const auto namesOff =
      RoundIconButtonSprite(engine, "Names Off Button", NamesOffIconSprite(engine), RoundFace::Drained);
  hud.skinButton =
      RoundButton(screen, "Skins", RoundIconButtonSprite(engine, "Skins Button", SkinsIconSprite(engine)), 0);
  hud.dailyRewardButton =
      RoundButton(screen, "Daily reward",
                  RoundIconButtonSprite(engine, "Daily Reward Button", DailyRewardIconSprite(engine)), 1);
  hud.namesButton = RoundButton(screen, "Names", namesOn, 2);
  hud.showNamesSpr = namesOn.get();
  hud.hideNamesSpr = namesOff.get();

  BackToCardsButton(screen, {.anchor = {1, 1}, .pos = {-55, -55}, .size = {70, 70}});

  hud.startBtn = UiButton(screen, "Start",
                          {.label = "START",
                           .face = ButtonSprite(engine, ButtonStyle::Primary),
                           .anchor = {0.5f, 0},
                           .pos = {0, 120},
                           .size = {300, 100},
                           .style = {.size = 46, .outline = 3},
                           .isDefault = true});
}

// The big numbers in the upper middle of the screen, over the arena.
void BuildCountdown(Transform& canvas, UIManager& hud) {
  // The holder carries both the Animator and CountDownText, and the manager and CountDownText are
  // given that same animator, so a trigger set through either drives the same countdown.
  GameObject& holder = UiFill(canvas, "Countdown").gameObject();
  auto& animator = holder.AddComponent<Animator>();
  animator.SetController(CountdownAnimator());
  hud.countDownAnim = animator;
  Text& label = UiText(holder.transform(), "Countdown text",
                       {.anchor = {0.5f, 0.62f}, .size = {500, 200}, .style = {.size = 140, .outline = 7}});
  // Only the label is switched off. The holder stays active, because its animator has to be
  // running for the countdown to start.
  label.gameObject().SetActive(false);
  auto& text = holder.AddComponent<CountDownText>();
  text.label = label;
  text.animator = animator;
}

// The bot icon and the number of bots still standing, top middle.
void BuildInGamePanel(Engine& engine, Transform& canvas, UIManager& hud) {
  // The icon and the number are anchored to the row's left edge, so the pair moves as one with the
  // row and a longer number grows to the right without shifting the icon.
  RectTransform& row =
      UiRect(canvas, "In-game panel", {.anchor = {0.5f, 1}, .pos = {0, -130}, .size = {200, 70}});
  UiImage(row.transform(), "Bot icon",
          {.sprite = BotIconSprite(engine),
           .anchor = {0, 0.5f},
           .pos = {35, 0},
           .size = {64, 64},
           .raycastTarget = false});
  hud.botCountText = UiText(row.transform(), "Bots left",
                            {.text = "0",
                             .anchor = {0, 0.5f},
                             .pos = {130, 0},
                             .size = {120, 70},
                             .style = {.size = 50, .outline = 4, .alignment = TextAnchor::MiddleLeft}});
  hud.inGamePanel = row.gameObject();
  row.gameObject().SetActive(false);
}

// The whole screen takes the thumb: the stick appears where it goes down.
void BuildJoystick(Engine& engine, Transform& canvas, UIManager& hud) {
  RectTransform& area = BuildFloatingJoystick(
      engine, canvas, {.name = "Joystick panel", .baseSize = 150, .knobSize = 66, .handleRange = 55});
  hud.joystickPanel = area.gameObject();
  // Off until play begins: switching the area off removes both the stick and the screen-wide touch
  // surface.
  area.gameObject().SetActive(false);
}

// The panel is the full-screen object to show and hide, the card is where the caller hangs its
// button. Both pointers are borrowed from the engine's objects and own nothing.
struct ResultCard {
  GameObject* panel;
  Transform* card;
};

// A backdrop that takes every tap, with a white card popping in: title, placement, the coins the
// round pays and one button. Hidden.
ResultCard BuildResult(Engine& engine, Transform& canvas, const std::string& name, const std::string& title,
                       int reward, Color backdrop, Vector2 anchor, Vector2 pos, UIManager& hud) {
  GameObject& panel = UiFill(canvas, name).gameObject();
  panel.AddComponent<Image>().color = backdrop;
  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine),
                         .anchor = anchor,
                         .pos = pos,
                         .size = {440, 420},
                         .type = ImageType::Sliced});
  // PopIn goes on the card and not on the panel, so the backdrop covers the screen at once and
  // does not grow with the card.
  card.gameObject().AddComponent<PopIn>();
  Transform& face = card.transform();
  UiText(face, "Title",
         {.text = title,
          .anchor = {0.5f, 1},
          .pos = {0, -55},
          .size = {420, 70},
          .style = {.size = 50, .color = palette::Ink, .outline = 0}});
  // Each call appends one text, so placeText holds the death card's placement first and the win
  // card's second. Swapping the two calls in BuildResultPanels swaps these entries; "1ST" is only
  // the starting text.
  hud.placeText.push_back(UiText(
      face, "Placement",
      {.text = "1ST",
       .anchor = {0.5f, 1},
       .pos = {0, -150},
       .size = {400, 110},
       .style = {.size = 96, .color = palette::PlayerBlue, .outline = 5, .outlineColor = palette::White}}));
  UiImage(face, "Reward coin",
          {.sprite = CoinIconSprite(engine),
           .anchor = {0.5f, 1},
           .pos = {-60, -245},
           .size = {56, 56},
           .raycastTarget = false});
  // The amount is written once, here. The callers pass UIManager's own cash constants, so the card
  // follows them when they change.
  UiText(
      face, "Reward",
      {.text = fmt::format("+{}", reward),
       .anchor = {0.5f, 1},
       .pos = {55, -245},
       .size = {150, 64},
       .style = {.size = 44, .color = palette::CoinRim, .outline = 0, .alignment = TextAnchor::MiddleLeft}});
  panel.SetActive(false);
  return {&panel, &face};
}

// Sits at the bottom of a result card, centred 70 above its lower edge. The two cards share it, so
// their buttons match in size and place and differ in name, label and style.
Button& CardButton(Transform& card, const std::string& name, const std::string& label, ButtonStyle style) {
  return UiButton(card, name,
                  {.label = label,
                   .face = ButtonSprite(card.gameObject().engine(), style),
                   .anchor = {0.5f, 0},
                   .pos = {0, 70},
                   .size = {300, 90},
                   .style = {.size = 38, .outline = 3},
                   .isDefault = true});
}

// The death card stands near the middle over the 45 percent backdrop. The win card is centred 250
// above the bottom edge and is 420 high, so it covers heights 40 to 460 of the 960 and leaves the
// upper half to the arena.
void BuildResultPanels(Engine& engine, Transform& canvas, UIManager& hud) {
  const ResultCard death = BuildResult(engine, canvas, "Death panel", "YOU'RE OUT!", UIManager::kDeathCash,
                                       kDimmed, {0.5f, 0.5f}, {0, -20}, hud);
  hud.deathPanel = *death.panel;
  hud.restartBtn = CardButton(*death.card, "Restart", "RESTART", ButtonStyle::Primary);
  // The won round's card sits low over a barely dimmed screen, so the dance stays in sight.
  const ResultCard win = BuildResult(engine, canvas, "Win panel", "YOU WIN!", UIManager::kWinCash,
                                     palette::Hex(0x1A1A2E, 0.12f), {0.5f, 0}, {0, 250}, hud);
  hud.winPanel = *win.panel;
  hud.continueBtn = CardButton(*win.card, "Continue", "CONTINUE", ButtonStyle::Primary);
}

// The offer of a skin for a video every few rounds: watch for the skin shown, then go on, or
// decline it and go on at once.
void BuildAdPanel(Engine& engine, Transform& canvas, UIManager& hud) {
  GameObject& panel = UiFill(canvas, "Ad panel").gameObject();
  panel.AddComponent<Image>().color = kDimmed;
  Image& card = UiImage(
      panel.transform(), "Ad panel card",
      {.sprite = PanelSprite(engine), .pos = {0, -20}, .size = {440, 560}, .type = ImageType::Sliced});
  card.gameObject().AddComponent<PopIn>();
  // A second layer of white, so that the start screen's card does not show through.
  UiOpaqueCardFace(engine, card.transform(), "Ad panel face");
  Transform& face = card.transform();
  UiText(face, "Title",
         {.text = "FREE SKIN!",
          .anchor = {0.5f, 1},
          .pos = {0, -55},
          .size = {420, 70},
          .style = {.size = 50, .color = palette::Ink, .outline = 0}});
  UiText(face, "Offer",
         {.text = "Watch a video for this new look",
          .anchor = {0.5f, 1},
          .pos = {0, -115},
          .size = {420, 50},
          .style = kInk});
  auto& offer = panel.AddComponent<WatchAdReward>();
  // The offer keeps this image so that its sprite can be changed; the bot icon is what it starts
  // with.
  offer.skinImg = UiImage(face, "New look",
                          {.sprite = BotIconSprite(engine),
                           .anchor = {0.5f, 1},
                           .pos = {0, -235},
                           .size = {180, 180},
                           .raycastTarget = false});
  Button& watch = UiButton(face, "Watch",
                           {.label = "WATCH",
                            .face = ButtonSprite(engine, ButtonStyle::Primary),
                            .anchor = {0.5f, 0},
                            .pos = {0, 160},
                            .size = {300, 90},
                            .style = {.size = 38, .outline = 3},
                            .isDefault = true});
  // The label moves 25 to the right to make room for the video icon at x -95, and both sit at
  // height 4 so that they read as one line. The label is looked up before the icon is added and
  // the shift is skipped if there is none.
  if (auto* label = watch.gameObject().GetComponentInChildren<Text>()) {
    label->GetComponent<RectTransform>()->SetAnchoredPosition({25, 4});
  }
  UiImage(watch.transform(), "Video",
          {.sprite = VideoIconSprite(engine), .pos = {-95, 4}, .size = {48, 48}, .raycastTarget = false});
  AddRewardWiggle(watch);
  offer.watchBtn = watch;
  // CONTINUE has exactly the place and size of WATCH, so only one of them may be active at a time;
  // it begins hidden and takes over the spot once WATCH is switched off.
  Button& go = UiButton(face, "Continue",
                        {.label = "CONTINUE",
                         .face = ButtonSprite(engine, ButtonStyle::Primary),
                         .anchor = {0.5f, 0},
                         .pos = {0, 160},
                         .size = {300, 90},
                         .style = {.size = 38, .outline = 3}});
  go.gameObject().SetActive(false);
  offer.continueBtn = go;
  // The decline button is given to UIManager, unlike WATCH and CONTINUE, which belong to
  // WatchAdReward.
  hud.loseItButton = UiButton(face, "Lose it",
                              {.label = "NO THANKS",
                               .face = ButtonSprite(engine, ButtonStyle::Secondary),
                               .anchor = {0.5f, 0},
                               .pos = {0, 60},
                               .size = {260, 76},
                               .style = {.size = 32, .outline = 3}});
  hud.adPanel = panel;
  panel.SetActive(false);
}

// Puts a line break between names and none after the last: "Ann" and "Bob" give "Ann\nBob", and an
// empty list gives an empty string.
std::string JoinedNames(Engine& engine) {
  std::string joined;
  for (const std::string& name : NamesList(engine.log())) {
    if (!joined.empty()) joined += '\n';
    joined += name;
  }
  return joined;
}

}  // namespace

// The manager has to exist before the panel builders run, since they store their objects in its
// fields. The returned pointers refer to components on the HUD's own objects and are good only as
// long as those live.
HexagonHud BuildHexagonHud(Engine& engine) {
  GameObject& root = engine.CreateGameObject("HUD Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  // With the match at 1 the scale is the window height over 960. A 1080 x 1920 window gives 2 and
  // exactly 540 units of width; a 1920 x 1080 one gives 1.125 and about 1707 units, the extra
  // falling to both sides of the centred parts.
  canvas.referenceResolution = kHudReference;
  // Matching the height keeps the whole portrait layout on screen in a wide desktop window.
  canvas.matchWidthOrHeight = 1;
  canvas.sortOrder = 10;
  Transform& screen = root.transform();

  // UIManager on its own object, so that hiding a panel never disables it.
  GameObject& holder = engine.CreateGameObject("UIManager");
  holder.transform().SetParent(&screen, false);
  auto& hud = holder.AddComponent<UIManager>();
  hud.namesFile = JoinedNames(engine);
  hud.buttonSfx = GameSounds::Of(engine).click.get();
  // The count of finished rounds that brings the session-ad offer every third one.
  holder.AddComponent<ADManager>();

  // Back to front: the joystick's touch area under everything else.
  BuildJoystick(engine, screen, hud);
  // Filled through the reference that BuildStartPanel passes on to BuildProfileCard, so it is null
  // until that call returns.
  Rank* rank = nullptr;
  BuildStartPanel(engine, screen, hud, rank);
  BuildInGamePanel(engine, screen, hud);
  BuildCountdown(screen, hud);
  // Made before the result and ad panels, so their backdrops are drawn over the balance and dim it
  // with the rest.
  hud.cashText = CoinCounter(screen);
  BuildResultPanels(engine, screen, hud);
  BuildAdPanel(engine, screen, hud);
  return {&hud, rank};
}

}  // namespace scenes
