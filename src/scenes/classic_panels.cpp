/*
 * Puts the round's screens together as object trees and hands back the component that runs each
 * one, its references filled in. Everything hangs under a canvas transform, so BuildScreenCanvas
 * comes first; siblings built later lie over earlier ones, so the joystick's touch area has to go
 * in before the panels. Win and lose both go through BuildResultScreen and then add their own
 * extras to the card it returns. Each of these components sits on a holder that stays active,
 * while the panel below it is what gets shown and hidden.
 */
#include "scenes/classic_panels.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/floating_joystick.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/arena_cards.h"
#include "scenes/reward_button_wiggle.h"
#include "scenes/scene_kit.h"
#include "services/interstitials_manager.h"
#include "ui/countdown_label.h"
#include "ui/loose.h"
#include "ui/menu.h"
#include "ui/pop_in.h"
#include "ui/pulse.h"
#include "ui/rank_line.h"
#include "ui/slide_away.h"
#include "ui/win.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

const TextStyle kOnCard{.size = 64, .color = palette::Ink, .outline = 0};
// Shared by the default result backdrop and the name field's placeholder text, so a change here
// shows in both.
const Color kDimmed = palette::Hex(0x1A1A2E, 0.45f);

// The menu's four round buttons: 180 wide, 40 apart, centred under the start button.
constexpr float kRoundRowY = 270;
constexpr Vector2 kRoundSize{180, 180};
// The step of 220 is one width plus one gap. Columns 0 to 3 land at x = -330, -110, 110 and 330,
// symmetric about the anchor; a fifth button would need a new starting x to keep the row centred.
constexpr Vector2 RoundButtonAt(int column) {
  return {-330.0f + 220.0f * static_cast<float>(column), kRoundRowY};
}

// Hangs on the button's top right corner and moves and hides with the button. It starts inactive;
// the object is returned so that the caller can keep it for switching on.
GameObject& Badge(Transform& button, const std::string& name) {
  Image& badge = UiImage(button, name,
                         {.sprite = BadgeSprite(button.gameObject().engine()),
                          .anchor = {1, 1},
                          .pos = {-14, -14},
                          .size = {64, 64},
                          .raycastTarget = false});  // a tap on the badge is a tap on its button
  badge.gameObject().AddComponent<Pulse>();
  badge.gameObject().SetActive(false);
  return badge.gameObject();
}

// Coin icon and balance at the top-left corner, where every screen keeps them.
Text& CoinCounter(Transform& parent) {
  Engine& engine = parent.gameObject().engine();
  UiImage(parent, "Coin icon",
          {.sprite = CoinIconSprite(engine),
           .anchor = {0, 1},
           .pos = {110, -120},
           .size = {110, 110},
           .raycastTarget = false});
  // Positions are centres: the icon spans x = 55 to 165 and this box 175 to 535. The text is
  // left-aligned, so the number starts right after the icon and grows to the right.
  return UiText(parent, "Coins",
                {.text = "0",
                 .anchor = {0, 1},
                 .pos = {355, -120},
                 .size = {360, 120},
                 .style = {.size = 80, .outline = 5, .alignment = TextAnchor::MiddleLeft}});
}

// Where a result card sits and how its title and reward are laid out on it.
struct CardLayout {
  Vector2 anchor{0.5f, 0.5f};
  Vector2 pos{0, -40};
  Vector2 size{860, 1240};
  float titleY = -130;
  Vector2 reward{0, -600};  // between the coin and its number
  Color backdrop = kDimmed;
};

// A full-screen backdrop that takes every tap (nothing of the round under it reacts), hidden, with
// a white card popping in on it.
struct ResultScreen {
  GameObject* panel;
  Transform* card;
  Text* coins;
};

// The layout places the card, title and reward; whatever else a screen wants goes on the returned
// card, positioned by the caller. The reward is only printed here, not credited.
ResultScreen BuildResultScreen(Transform& screen, const std::string& name, const std::string& title,
                               int reward, const CardLayout& layout = {}) {
  Engine& engine = screen.gameObject().engine();
  GameObject& panel = UiFill(screen, name).gameObject();
  panel.AddComponent<Image>().color = layout.backdrop;
  // On the panel, not on the card, so that the balance keeps its corner and does not pop in with
  // the card.
  Text& coins = CoinCounter(panel.transform());

  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine),
                         .anchor = layout.anchor,
                         .pos = layout.pos,
                         .size = layout.size,
                         .type = ImageType::Sliced});
  card.gameObject().AddComponent<PopIn>();
  Transform& face = card.transform();
  UiText(face, "Title",
         {.text = title,
          .anchor = {0.5f, 1},
          .pos = {0, layout.titleY},
          .size = {820, 140},
          .style = {.size = 110, .color = palette::Ink, .outline = 0}});
  // With the default reward point (0, -600) the coin spans x = -190 to -70 and the number's box
  // starts at 80 - 140 = -60, so the pair stays 10 units apart wherever the point is moved.
  UiImage(face, "Reward coin",
          {.sprite = CoinIconSprite(engine),
           .anchor = {0.5f, 1},
           .pos = layout.reward + Vector2{-130, 0},
           .size = {120, 120},
           .raycastTarget = false});
  UiText(
      face, "Reward",
      {.text = fmt::format("+{}", reward),
       .anchor = {0.5f, 1},
       .pos = layout.reward + Vector2{80, 0},
       .size = {280, 130},
       .style = {.size = 96, .color = palette::CoinRim, .outline = 0, .alignment = TextAnchor::MiddleLeft}});
  panel.SetActive(false);
  return {&panel, &face, &coins};
}

// Where a card's button sits, from the card's bottom middle.
struct ButtonPlace {
  // The centre of the button: with the default height of 160, the default places at y = 180 and
  // 400 leave 400 - 180 - 160 = 60 units between the two stacked buttons.
  Vector2 pos{};
  Vector2 size{620, 160};
  float labelSize = 64;
};

// The rewarded-video offer: a secondary button with the video icon left of its label.
Button& TripleButton(Transform& card, const ButtonPlace& place = {.pos = {0, 400}}) {
  Engine& engine = card.gameObject().engine();
  Button& button = UiButton(card, "x3 coins",
                            {.face = ButtonSprite(engine, ButtonStyle::Secondary),
                             .anchor = {0.5f, 0},
                             .pos = place.pos,
                             .size = place.size});
  // The icon near the left end, the label centred on the rest of the face.
  const float left = -place.size.x * 0.5f;
  UiImage(
      button.transform(), "Video icon",
      {.sprite = VideoIconSprite(engine), .pos = {left + 90, 6}, .size = {96, 96}, .raycastTarget = false});
  // The box begins 22 units right of the icon and ends 20 short of the right edge at either button
  // width. At 620 the icon spans x = -268 to -172 and the label -150 to 290; at 460 they are -188
  // to -92 and -70 to 210.
  UiText(button.transform(), "x3 coins label",
         {.text = "x3 COINS",
          .pos = {70, 6},
          .size = {place.size.x - 180, 130},
          .style = {.size = place.labelSize}});
  AddRewardWiggle(button);
  return button;
}

Button& ContinueButton(Transform& card, const ButtonPlace& place = {.pos = {0, 180}}) {
  return UiButton(card, "Continue",
                  {.label = "CONTINUE",
                   .face = ButtonSprite(card.gameObject().engine(), ButtonStyle::Primary),
                   .anchor = {0.5f, 0},
                   .pos = place.pos,
                   .size = place.size,
                   .style = {.size = place.labelSize},
                   .isDefault = true});
}

}  // namespace

Canvas& BuildScreenCanvas(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Screen Canvas");
  root.AddComponent<RectTransform>();
  // With the scale taken from the height, the canvas stays 1920 units tall and only the visible
  // width varies: a window 1080 pixels high gives 1080 / 1920 = 0.5625, and the 1080 unit layout
  // takes about 608 pixels across.
  Canvas& canvas = root.AddComponent<Canvas>();
  // Matching the height keeps the whole portrait layout on screen in a wide desktop window.
  canvas.matchWidthOrHeight = 1;
  canvas.sortOrder = 10;
  return canvas;
}

RectTransform& BuildFloatingJoystick(Engine& engine, Transform& canvas, const JoystickLook& look) {
  RectTransform& area = UiFill(canvas, look.name);
  // The clear image shows nothing, but it gives the area a graphic for touches to land on; without
  // it the stick would get no pointer events.
  area.gameObject().AddComponent<Image>().color = Color::clear();
  auto& stick = area.gameObject().AddComponent<FloatingJoystick>();
  // Base and knob ignore touches, so a thumb that lands on the drawn stick still reaches the area
  // behind it.
  Image& base = UiImage(area.transform(), "Joystick base",
                        {.sprite = JoystickBaseSprite(engine),
                         .anchor = {0, 0},
                         .size = {look.baseSize, look.baseSize},
                         .raycastTarget = false});
  Image& knob = UiImage(
      base.transform(), "Joystick knob",
      {.sprite = JoystickKnobSprite(engine), .size = {look.knobSize, look.knobSize}, .raycastTarget = false});
  stick.background = base.rectTransform();
  stick.handle = knob.rectTransform();
  stick.handleRange = look.handleRange;
  stick.deadZone = 0.1f;
  return area;
}

CountdownLabel& BuildJoystickAndCountdown(Engine& engine, Transform& canvas) {
  BuildFloatingJoystick(engine, canvas);

  Text& countText =
      UiText(canvas, "Countdown",
             {.anchor = {0.5f, 0.62f}, .size = {900, 300}, .style = {.size = 220, .outline = 10}});
  // The component gets an object of its own because the label is switched off until it counts; on
  // the label it would be switched off too.
  GameObject& countHolder = engine.CreateGameObject("Countdown holder");
  countHolder.transform().SetParent(&canvas, false);
  auto& countdown = countHolder.AddComponent<CountdownLabel>();
  countdown.label = countText;
  countdown.beep = GameSounds::Of(engine).countdownBeep.get();
  countText.gameObject().SetActive(false);
  return countdown;
}

// Menu gets its controls through its fields. The listeners this function attaches itself are the
// name field's and the start button's two.
Menu& BuildMenu(Engine& engine, Transform& canvas, const MenuOptions& options) {
  GameObject& holder = UiFill(canvas, "Menu").gameObject();
  Menu& menu = holder.AddComponent<Menu>();
  menu.buttonSfx = GameSounds::Of(engine).click.get();

  // The menu's own component stays outside the panel, so that hiding the panel keeps it listening.
  GameObject& panel = UiFill(holder.transform(), "Menu panel").gameObject();
  menu.panel = panel;
  Transform& screen = panel.transform();

  menu.moneyText = CoinCounter(screen);
  UiText(screen, "Title",
         {.text = "ZUMBLY",
          .anchor = {0.5f, 1},
          .pos = {0, -340},
          .size = {1000, 170},
          .style = {.size = 120, .color = palette::Yellow, .outline = 8}});

  Image& field = UiImage(screen, "Name input",
                         {.sprite = PanelSprite(engine),
                          .anchor = {0.5f, 1},
                          .pos = {0, -540},
                          .size = {720, 130},
                          .type = ImageType::Sliced});
  auto& input = field.gameObject().AddComponent<InputField>();
  input.SetCharacterLimit(16);
  Text& typed = UiText(field.transform(), "Name",
                       {.size = {680, 120}, .style = {.size = 56, .color = palette::Ink, .outline = 0}});
  // Typed text and placeholder fill the same rectangle, so the hint stands where the name will
  // appear. The field and the menu are given the same two texts and must go on sharing them.
  Text& placeholder = UiText(field.transform(), "Name placeholder",
                             {.size = {680, 120}, .style = {.size = 56, .color = kDimmed, .outline = 0}});
  input.textComponent = typed;
  input.placeholder = placeholder;
  menu.playerNameText = typed;
  menu.playerPlaceholderText = placeholder;
  // The Ref is tested before use, so an edit that ends after the menu is destroyed calls nothing.
  // The edited text is not passed on.
  input.onEndEdit.AddPersistentListener([m = Ref<Menu>(menu)](const std::string&) {
    if (m) m->OnEndEditName();
  });

  Button& start = UiButton(screen, "Start",
                           {.label = "START",
                            .face = ButtonSprite(engine, ButtonStyle::Primary),
                            .anchor = {0.5f, 0},
                            .pos = {0, 540},
                            .size = {560, 170},
                            .style = {.size = 80, .outline = 5},
                            .isDefault = true});
  menu.startButton = start;
  // A new round may end with an interstitial again, as the round HUD's countdown allows, even after
  // a rewarded video paid out in the last one.
  start.onClick.AddPersistentListener([] {
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->AllowInterstitial();
  });
  // Once the round starts the panel slides away downwards.
  auto& slide = panel.AddComponent<SlideAway>();
  slide.button = start;
  // A second listener on the same click, independent of the one above. It slides the panel; the
  // holder with Menu on it stays in place.
  start.onClick.AddPersistentListener([slide = Ref<SlideAway>(slide)] {
    if (slide) slide->Slide();
  });

  // Both toggles are built with the on face, without reading a saved setting; the off faces go
  // only to the menu, which is given both of each pair.
  const auto soundOn = RoundIconButtonSprite(engine, "Sound On Button", SoundOnIconSprite(engine));
  const auto soundOff =
      RoundIconButtonSprite(engine, "Sound Off Button", SoundOffIconSprite(engine), RoundFace::Drained);
  const auto namesOn = RoundIconButtonSprite(engine, "Names On Button", NamesOnIconSprite(engine));
  const auto namesOff =
      RoundIconButtonSprite(engine, "Names Off Button", NamesOffIconSprite(engine), RoundFace::Drained);
  menu.toggleSoundButton = UiButton(
      screen, "Sound", {.face = soundOn, .anchor = {0.5f, 0}, .pos = RoundButtonAt(0), .size = kRoundSize});
  menu.soundOnSpr = soundOn.get();
  menu.soundOffSpr = soundOff.get();
  menu.namesButton = UiButton(
      screen, "Names", {.face = namesOn, .anchor = {0.5f, 0}, .pos = RoundButtonAt(1), .size = kRoundSize});
  menu.showNamesSpr = namesOn.get();
  menu.hideNamesSpr = namesOff.get();
  Button& skins = UiButton(screen, "Skins",
                           {.face = RoundIconButtonSprite(engine, "Skins Button", SkinsIconSprite(engine)),
                            .anchor = {0.5f, 0},
                            .pos = RoundButtonAt(2),
                            .size = kRoundSize});
  menu.skinsButton = skins;
  menu.newSkinBadge = Badge(skins.transform(), "New skin badge");
  Button& daily =
      UiButton(screen, "Daily reward",
               {.face = RoundIconButtonSprite(engine, "Daily Reward Button", DailyRewardIconSprite(engine)),
                .anchor = {0.5f, 0},
                .pos = RoundButtonAt(3),
                .size = kRoundSize});
  menu.dailyRewardButton = daily;
  menu.dailyRewardWarningBadge = Badge(daily.transform(), "Daily reward badge");

  BackToCardsButton(screen, {.anchor = {1, 1}, .pos = {-120, -120}, .size = {140, 140}});

  if (options.withDebugMoney) {
    // Below the back button, which ends 190 units from the top where this one begins at 230.
    // Without the option hackMoneyButton is left unset.
    menu.hackMoneyButton = UiButton(screen, "Debug money",
                                    {.label = "+500",
                                     .face = ButtonSprite(engine, ButtonStyle::Secondary),
                                     .anchor = {1, 1},
                                     .pos = {-140, -300},
                                     .size = {200, 140},
                                     .style = {.size = 52}});
  }
  return menu;
}

// The won round's card sits low and short, its two buttons side by side, over a barely dimmed
// screen, so that the dance and the confetti stay in sight above it.
Win& BuildWinPanel(Engine& engine, Transform& canvas) {
  GameObject& holder = UiFill(canvas, "Win").gameObject();
  Win& win = holder.AddComponent<Win>();
  win.buttonSfx = GameSounds::Of(engine).click.get();
  // Low on the screen, below the dancing winner, and clear of the banner strip along the bottom.
  const CardLayout layout{.anchor = {0.5f, 0},
                          .pos = {0, 530},
                          .size = {1000, 740},
                          .titleY = -95,
                          .reward = {110, -265},
                          .backdrop = palette::Hex(0x1A1A2E, 0.12f)};
  // The card spans 530 - 370 = 160 to 530 + 370 = 900 units above the screen's bottom, which
  // leaves the upper 1020 of 1920 free.
  const ResultScreen result =
      BuildResultScreen(holder.transform(), "Win panel", "YOU WIN!", Win::kReward, layout);
  win.panel = *result.panel;
  win.moneyText = *result.coins;
  // Left of the reward: the trophy spans x = -345 to -155, and the coin starts at 110 - 130 - 60 =
  // -80.
  UiImage(*result.card, "Trophy",
          {.sprite = TrophySprite(engine, Constants::Ranks::Gold),
           .anchor = {0.5f, 1},
           .pos = {-250, -265},
           .size = {190, 190},
           .raycastTarget = false});
  Text& rank = UiText(*result.card, "Rank",
                      {.anchor = {0.5f, 1}, .pos = {0, -420}, .size = {900, 90}, .style = kOnCard});
  result.card->gameObject().AddComponent<RankLine>().label = rank;
  // Centres at -245 and 245 with a width of 460 leave 30 units between the buttons and 25 to each
  // side of the 1000 wide card. The label drops from 64 to 52 because its box shrinks from 440 to
  // 280.
  win.x3RewardButton = TripleButton(*result.card, {.pos = {-245, 130}, .size = {460, 160}, .labelSize = 52});
  win.continueBtn = ContinueButton(*result.card, {.pos = {245, 130}, .size = {460, 160}, .labelSize = 52});
  return win;
}

// Takes the default CardLayout and ButtonPlace, which the win card overrides in full, so changing
// those defaults changes the lose card alone: a tall centred card with stacked buttons over a
// darker backdrop.
Loose& BuildLosePanel(Engine& engine, Transform& canvas) {
  GameObject& holder = UiFill(canvas, "Lose").gameObject();
  Loose& loose = holder.AddComponent<Loose>();
  loose.buttonSfx = GameSounds::Of(engine).click.get();
  const ResultScreen result =
      BuildResultScreen(holder.transform(), "Lose panel", "YOU'RE OUT!", Loose::kReward);
  loose.panel = *result.panel;
  loose.moneyTxt = *result.coins;
  UiText(*result.card, "Cheer",
         {.text = "So close! Next round!",
          .anchor = {0.5f, 1},
          .pos = {0, -380},
          .size = {820, 100},
          .style = kOnCard});
  loose.x3RewardBtn = TripleButton(*result.card);
  loose.continueBtn = ContinueButton(*result.card);
  return loose;
}

}  // namespace scenes
