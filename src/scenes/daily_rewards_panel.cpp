/*
 * Builds the daily reward calendar as a tree of UI objects and wires it to the components that run
 * it. A canvas holds an object with DailyRewards, and under that sits the panel that is shown and
 * hidden, with the card and all its contents inside. Seven day cells are laid out by a fixed rule,
 * and each gets a Reward that carries its prize as ready-made text and sprites. Prizes come from
 * DailyRewards::kPrizes, and button presses go back to the same component. Nothing here decides
 * which day is due; the code only sets the look before a day is on offer.
 */
#include "scenes/daily_rewards_panel.h"

#include <fmt/format.h>

#include <cstddef>
#include <string>

#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_kit.h"
#include "ui/daily_rewards.h"
#include "ui/pop_in.h"
#include "ui/reward.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

const TextStyle kCardLabel{.size = 40, .color = palette::Ink, .outline = 0};

// Four cards on the first row, three on the second with the last day twice as wide: the week
// reads left to right and the big prize stands out.
constexpr Vector2 kCell{210, 280};
// Cells are 210 wide, so a step of 228 leaves a gap of 18 between neighbours.
constexpr float kCellStep = 228;
// Row heights are measured down from the card's top edge, hence negative.
constexpr float kFirstRowY = -400;
// 310 below the first row; with cells 280 high that leaves 30 between the rows.
constexpr float kSecondRowY = -710;

// Place of a day's cell relative to the middle of the card's top edge, in canvas units.
struct CellPlace {
  Vector2 pos;
  Vector2 size;
};
// Takes a day counted from 0. The columns are centred on the card: days 0 to 3 sit at x -342,
// -114, 114 and 342, and days 4 and 5 reuse the first two. The last cell is 438 wide at x 228, so
// it spans 9 to 447 and ends flush with day 3, whose right edge is 342 + 105 = 447. Any day from 6
// up gets this last place, so an eighth day would cover the seventh.
constexpr CellPlace CellAt(int day) {
  if (day < 4) return {{-1.5f * kCellStep + kCellStep * static_cast<float>(day), kFirstRowY}, kCell};
  if (day < 6) return {{-1.5f * kCellStep + kCellStep * static_cast<float>(day - 4), kSecondRowY}, kCell};
  return {{kCellStep, kSecondRowY}, {kCell.x + kCellStep, kCell.y}};
}

// A skin takes precedence: when a prize has one, its coins are not shown.
std::string AmountOf(const DailyPrize& prize) {
  return prize.skin ? "x1" : std::to_string(prize.coins);
}

// The empty case is handled first because the switch dereferences the skin.
std::string KindOf(const DailyPrize& prize) {
  if (!prize.skin) return "COINS";
  switch (*prize.skin) {
    case SkinType::Uncommon:
      return "UNCOMMON SKIN";
    case SkinType::Rare:
      return "RARE SKIN";
    case SkinType::Epic:
      return "EPIC SKIN";
  }
  // Reached by a skin type without a case above, so a new one still gets a readable, if general,
  // label.
  return "SKIN";
}

// Builds one cell and the Reward that controls it, on the same object. The day is counted from 0
// and shown from 1, so day 0 reads "DAY 1". The prize must match the day, since the cell's place
// comes from the one and its picture and texts from the other.
Reward& DayCell(Engine& engine, Transform& card, int day, const DailyPrize& prize) {
  const CellPlace place = CellAt(day);
  Image& face = UiImage(card, fmt::format("Day {}", day + 1),
                        {.sprite = DayCellSprite(engine, false),
                         .anchor = {0.5f, 1},
                         .pos = place.pos,
                         .size = place.size,
                         .type = ImageType::Sliced,
                         .raycastTarget = false});
  Transform& cell = face.transform();
  UiText(cell, "Day label",
         {.text = fmt::format("DAY {}", day + 1),
          .pos = {0, 100},
          .size = {place.size.x - 20, 60},
          .style = kCardLabel});
  // Chosen once and used twice, for the picture in the cell and for the Reward's daySprite, so the
  // two cannot differ.
  const auto picture = prize.skin ? SkinPrizeSprite(engine, *prize.skin) : CoinPileSprite(engine);
  UiImage(cell, "Picture", {.sprite = picture, .pos = {0, 4}, .size = {140, 140}, .raycastTarget = false});
  // Created without text; the string for it goes to the Reward below as amount, next to this label
  // as amountText.
  Text& amount = UiText(cell, "Amount",
                        {.pos = {0, -98},
                         .size = {place.size.x - 20, 60},
                         .style = {.size = 44, .color = palette::CoinRim, .outline = 0}});

  // In the corner, clear of the day's label.
  Image& mark = UiImage(cell, "Claimed",
                        {.sprite = ClaimedMarkSprite(engine),
                         .anchor = {1, 1},
                         .pos = {-14, -14},
                         .size = {56, 56},
                         .raycastTarget = false});
  // Hidden as a whole object, which is also what the Reward receives as claimedMark.
  mark.gameObject().SetActive(false);

  Reward& reward = face.gameObject().AddComponent<Reward>();
  reward.claimedMark = mark.gameObject();
  reward.selectedSprite = DayCellSprite(engine, true).get();
  reward.daySprite = picture.get();
  reward.amountText = amount;
  reward.amount = AmountOf(prize);
  reward.skinOrCash = KindOf(prize);
  return reward;
}

}  // namespace

// Returns the component on the outer object, not the panel, so the caller's reference is to
// something that stays active while the calendar is closed.
DailyRewards& BuildDailyRewards(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Daily Rewards Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 1;
  // Above the menu and the round HUD, which open it.
  canvas.sortOrder = 20;

  // The component stays outside the panel, so that hiding the panel keeps it listening.
  GameObject& holder = UiFill(root.transform(), "Daily Rewards").gameObject();
  DailyRewards& daily = holder.AddComponent<DailyRewards>();
  daily.buttonSfx = GameSounds::Of(engine).click.get();

  // The dimmed backdrop takes every tap, so nothing under the calendar reacts while it is open.
  GameObject& panel = UiFill(holder.transform(), "Daily Rewards panel").gameObject();
  panel.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.6f);
  daily.panel = panel;

  // Two layers of the panel's white, so that the menu's title does not show through the calendar.
  Image& cardImage = UiImage(
      panel.transform(), "Calendar card",
      {.sprite = PanelSprite(engine), .pos = {0, -20}, .size = {980, 1480}, .type = ImageType::Sliced});
  // On the card and not on the panel, which keeps the backdrop out of the pop-in.
  cardImage.gameObject().AddComponent<PopIn>();
  // The second white layer. Titles, cells and buttons are made children of this face, so they lie
  // over both layers and move with the card.
  RectTransform& face = UiOpaqueCardFace(engine, cardImage.transform(), "Calendar face");
  Transform& card = face.transform();
  UiText(card, "Title",
         {.text = "DAILY REWARDS",
          .anchor = {0.5f, 1},
          .pos = {-30, -120},
          .size = {700, 130},
          .style = {.size = 76, .color = palette::Ink, .outline = 0}});
  UiText(card, "Hint",
         {.text = "Come back every day!",
          .anchor = {0.5f, 1},
          .pos = {0, -215},
          .size = {800, 60},
          .style = {.size = 44, .color = palette::Hex(0x1A1A2E, 0.6f), .outline = 0}});

  // One index picks the place, the prize and the slot in rewards, so all three stay in step.
  // Changing kDays also means changing CellAt, which lays out exactly seven days.
  for (int day = 0; day < DailyRewards::kDays; ++day) {
    daily.rewards[static_cast<std::size_t>(day)] =
        DayCell(engine, card, day, DailyRewards::kPrizes[static_cast<std::size_t>(day)]);
  }

  // The reward on offer, large, between the calendar and the claim button.
  UiImage(card, "Reward on offer backdrop",
          {.sprite = DayCellSprite(engine, false),
           .anchor = {0.5f, 1},
           .pos = {0, -1030},
           .size = {860, 280},
           .type = ImageType::Sliced,
           .raycastTarget = false});
  // The picture and the two texts beside it are starting values only; DailyRewards holds all three
  // and can replace them when a day goes on offer.
  daily.rewardsImg = UiImage(card, "Reward on offer",
                             {.sprite = CoinPileSprite(engine),
                              .anchor = {0.5f, 1},
                              .pos = {-260, -1030},
                              .size = {240, 240},
                              .raycastTarget = false});
  // Until a day is put on offer the calendar reads as done for today.
  daily.amountText = UiText(card, "Reward amount",
                            {.text = "REWARD",
                             .anchor = {0.5f, 1},
                             .pos = {110, -990},
                             .size = {500, 120},
                             .style = {.size = 100, .color = palette::CoinRim, .outline = 0}});
  daily.skinOrCashText = UiText(card, "Reward kind",
                                {.text = "CLAIMED",
                                 .anchor = {0.5f, 1},
                                 .pos = {110, -1085},
                                 .size = {500, 70},
                                 .style = {.size = 52, .color = palette::Ink, .outline = 0}});

  Button& claim = UiButton(card, "Claim",
                           {.label = "CLAIM",
                            .face = ButtonSprite(engine, ButtonStyle::Primary),
                            .anchor = {0.5f, 0},
                            .pos = {0, 150},
                            .size = {600, 170},
                            .style = {.size = 80, .outline = 5}});
  // Matches the "CLAIMED" text above: until DailyRewards enables the button there is nothing to
  // claim.
  claim.interactable = false;
  daily.claimButton = claim;
  Button& close = UiButton(card, "Close",
                           {.label = "X",
                            .face = ButtonSprite(engine, ButtonStyle::Secondary),
                            .anchor = {1, 1},
                            .pos = {-90, -90},
                            .size = {140, 140},
                            .style = {.size = 72, .outline = 4}});
  daily.closeButton = close;
  // The handler keeps a Ref and tests it before the call, so a press does nothing once the
  // component is gone. A plain reference captured here could not be tested.
  claim.onClick.AddPersistentListener([d = Ref<DailyRewards>(daily)] {
    if (d) d->ClaimReward();
  });
  close.onClick.AddPersistentListener([d = Ref<DailyRewards>(daily)] {
    if (d) d->ClosePanel();
  });

  // Escape closes the calendar as its X does, and the keys' focus stays on it while it is open.
  panel.AddComponent<Panel>().closeButton = close;
  panel.SetActive(false);
  return daily;
}

}  // namespace scenes
