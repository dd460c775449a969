/*
 * Builds the skins shop as a hidden panel and supplies the small components that run its pages,
 * coin count, fading message and item grid. BuildSkinsShop creates the canvas and an active holder
 * that carries the components, then puts everything visible in a panel below it and hands the
 * buttons, images and page transforms to SkinsPanel. Items are not created here: SkinsPanel
 * receives the catalogue, a prefab and one parent per page. The page arrows go through ShopPages,
 * which keeps a single page active, while the other buttons are passed to SkinsPanel.
 */
#include "scenes/skins_shop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/shop_art.h"
#include "content/sprite_art.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/core/prefab.h"
#include "platform/ui/canvas.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_transform.h"
#include "scenes/reward_button_wiggle.h"
#include "scenes/scene_kit.h"
#include "ui/pop_in.h"
#include "ui/skins_panel.h"

using namespace platform;
using namespace content;

namespace scenes {

// Pages are created active, so this pass hides the ones other than `current`. If no pages are
// listed yet, Show returns without changing anything.
void ShopPages::Awake() {
  Show(current);
}

// Makes one page active and brings the arrows and the counter into line with it. The request is
// clamped, so asking for page 9 of three settles on index 2, shows "3 / 3" and disables the next
// arrow. Links that are not set are skipped.
void ShopPages::Show(int page) {
  const int count = static_cast<int>(pages.size());
  // Must come before the clamp, whose upper bound would be -1 with no pages, below its lower
  // bound, and std::clamp is undefined for that.
  if (count == 0) return;
  current = std::clamp(page, 0, count - 1);
  for (int i = 0; i < count; ++i) {
    if (pages[static_cast<std::size_t>(i)]) pages[static_cast<std::size_t>(i)]->SetActive(i == current);
  }
  if (previousButton) previousButton->interactable = current > 0;
  if (nextButton) nextButton->interactable = current < count - 1;
  if (pageText) pageText->text = fmt::format("{} / {}", current + 1, count);
}

// Refreshes at once as well as subscribing, because changes to the money made while this was
// disabled were not heard.
void ShopCoins::OnEnable() {
  EventManager::Listen(EventKind::UPDATE_MONEY, Listener::Of(this, &ShopCoins::Refresh));
  Refresh();
}

void ShopCoins::OnDisable() {
  // Names the same object and method as the Listen call, so that it is that subscription which is
  // taken off.
  EventManager::Unlisten(EventKind::UPDATE_MONEY, Listener::Of(this, &ShopCoins::Refresh));
}

// Without a label or a profile manager the old text stays as it is.
void ShopCoins::Refresh() {
  if (label && ProfileManager::instance) label->text = std::to_string(ProfileManager::instance->cash);
}

// Copies the image's alpha to the labels in LateUpdate, after the frame's Update calls, so a fade
// made there reaches the text in the same frame. The outline has its own colour and must follow
// too, or it would stay visible around faded letters.
void FadeWithImage::LateUpdate() {
  if (!image) return;
  for (const Ref<Text>& label : labels) {
    if (!label) continue;
    label->color.a = image->color.a;
    label->outlineColor.a = image->color.a;
  }
}

// Places the present children in rows from the top left, centred on this object. With three
// columns, a step of 318 by 478 and two rows, child 0 goes to (-318, 239) and child 4, in row 1
// and column 1, to (0, -239). Children added afterwards stay where they are until this is called
// again.
void GridCells::Arrange() {
  Transform& self = transform();
  const int count = self.childCount();
  if (count == 0 || columns <= 0) return;
  // Rounds up, so four children in three columns need two rows. The minimum keeps a short page
  // aligned with full ones: two items still sit in the top row at 239 and not in the middle at 0.
  const int rows = std::max((count + columns - 1) / columns, minRows);
  for (int i = 0; i < count; ++i) {
    auto* cell = self.GetChild(i).gameObject().GetComponent<RectTransform>();
    // A child without a RectTransform is not moved but still uses up its cell, since the position
    // comes from the child index.
    if (!cell) continue;
    const int row = i / columns, column = i % columns;
    cell->SetAnchoredPosition({(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * step.x,
                               (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * step.y});
  }
}

namespace {

// Three items a row, two rows a page.
constexpr int kColumns = 3;
constexpr Vector2 kItemSize{300, 450};
// Measured from centre to centre, so items of 300 by 450 are left 18 apart across and 28 apart
// down.
constexpr Vector2 kItemStep{318, 478};

// The template every shop item is made from: its card, the look's picture, the rarity badge in
// the top-left corner, and at the bottom the buy button with the price or, once owned, the wear
// button. The tick in the other corner marks the look being worn.
Prefab SkinItemPrefab() {
  // The prefab holds a function and not a finished object; running it builds a new item and links
  // the item's own images and buttons to its SkinItem. Item data such as the picture and the price
  // is not set here.
  return Prefab{
      "Skin Item", [](Engine& e) -> GameObject& {
        GameObject& root = e.CreateGameObject("Skin Item");
        RectTransform& rect = root.AddComponent<RectTransform>();
        rect.SetSizeDelta(kItemSize);
        Image& card = root.AddComponent<Image>();
        card.sprite = DayCellSprite(e, false).get();
        card.type = ImageType::Sliced;
        // The card and its pictures let taps through, which leaves the buy and wear buttons as the
        // parts that respond.
        card.raycastTarget = false;
        SkinItem& item = root.AddComponent<SkinItem>();
        item.card = card;
        item.cardSpr = DayCellSprite(e, false).get();
        item.wornCardSpr = DayCellSprite(e, true).get();

        Transform& t = root.transform();
        item.skinImg = UiImage(t, "Picture", {.pos = {0, 60}, .size = {270, 270}, .raycastTarget = false});
        item.skinImg->preserveAspect = true;
        // The badge starts without a sprite; the three rarity sprites are stored on the item so
        // that one can be chosen for its look.
        item.typeImage = UiImage(
            t, "Rarity", {.anchor = {0, 1}, .pos = {70, -34}, .size = {120, 54}, .raycastTarget = false});
        item.uncommonSpr = RarityBadgeSprite(e, SkinType::Uncommon).get();
        item.rareSpr = RarityBadgeSprite(e, SkinType::Rare).get();
        item.epicSpr = RarityBadgeSprite(e, SkinType::Epic).get();
        Image& worn = UiImage(t, "Worn",
                              {.sprite = ClaimedMarkSprite(e),
                               .anchor = {1, 1},
                               .pos = {-40, -40},
                               .size = {64, 64},
                               .raycastTarget = false});
        // The template starts as a look that is neither worn nor owned: the tick and the wear
        // button are off and the buy button is on.
        worn.gameObject().SetActive(false);
        item.wornMark = worn.gameObject();

        Button& buy = UiButton(t, "Buy",
                               {.face = ButtonSprite(e, ButtonStyle::Primary),
                                .anchor = {0.5f, 0},
                                .pos = {0, 76},
                                .size = {270, 112}});
        UiImage(buy.transform(), "Coin",
                {.sprite = CoinIconSprite(e), .pos = {-90, 6}, .size = {60, 60}, .raycastTarget = false});
        item.costText = UiText(buy.transform(), "Price",
                               {.pos = {32, 6}, .size = {170, 90}, .style = {.size = 54, .outline = 4}});
        item.buyButton = buy;
        // Has the same anchor, position and size as the buy button, so the two cover each other
        // and just one of them should be active at a time.
        Button& use = UiButton(t, "Wear",
                               {.label = "WEAR",
                                .face = ButtonSprite(e, ButtonStyle::Secondary),
                                .anchor = {0.5f, 0},
                                .pos = {0, 76},
                                .size = {270, 112},
                                .style = {.size = 54, .outline = 4}});
        use.gameObject().SetActive(false);
        item.useButton = use;
        return root;
      }};
}

// A video button: the video icon on the left of its label.
Button& VideoButton(Transform& parent, const std::string& name, const std::string& label, ButtonStyle style,
                    Vector2 pos) {
  // Taken from the parent, so callers need not pass the engine.
  Engine& engine = parent.gameObject().engine();
  Button& button =
      UiButton(parent, name,
               {.face = ButtonSprite(engine, style), .anchor = {0.5f, 0}, .pos = pos, .size = {440, 150}});
  UiImage(button.transform(), "Video",
          {.sprite = VideoIconSprite(engine), .pos = {-150, 6}, .size = {90, 90}, .raycastTarget = false});
  // Shifted 48 to the right to make room for the icon at -150. UiButton gets no label of its own,
  // since this text replaces it.
  UiText(button.transform(), name + " label",
         {.text = label, .pos = {48, 6}, .size = {300, 110}, .style = {.size = 50, .outline = 4}});
  AddRewardWiggle(button);
  return button;
}

}  // namespace

// Builds the whole shop closed and returns the SkinsPanel on the holder. The parts are linked
// through that component, so a control added here has no effect on the shop until it is assigned
// to it or given a listener.
SkinsPanel& BuildSkinsShop(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Skins Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 1;
  // Above the menu, which opens it.
  canvas.sortOrder = 15;

  // The component stays outside the panel, so that hiding the panel keeps it listening.
  GameObject& holder = UiFill(root.transform(), "Skins Shop").gameObject();
  SkinsPanel& shop = holder.AddComponent<SkinsPanel>();
  shop.buttonSfx = GameSounds::Of(engine).click.get();
  shop.skins = SkinCatalogue(engine);
  shop.skinPrefab = SkinItemPrefab();

  // The dimmed backdrop takes every tap, so nothing under the shop reacts while it is open.
  GameObject& panel = UiFill(holder.transform(), "Skins panel").gameObject();
  // Shows the scene dimmed behind the card; being the root of everything visible, this one object
  // opens and closes the shop.
  panel.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.6f);
  shop.panel = panel;

  Image& cardImage = UiImage(
      panel.transform(), "Shop card",
      {.sprite = PanelSprite(engine), .pos = {0, -10}, .size = {1020, 1700}, .type = ImageType::Sliced});
  cardImage.gameObject().AddComponent<PopIn>();
  // Two layers of the panel's white, so that the menu does not show through the shop.
  RectTransform& face = UiOpaqueCardFace(engine, cardImage.transform(), "Shop face");
  Transform& card = face.transform();

  UiText(card, "Title",
         {.text = "SKINS",
          .anchor = {0.5f, 1},
          .pos = {0, -110},
          .size = {600, 130},
          .style = {.size = 86, .color = palette::Ink, .outline = 0}});
  UiImage(card, "Coin icon",
          {.sprite = CoinIconSprite(engine),
           .anchor = {0, 1},
           .pos = {100, -110},
           .size = {90, 90},
           .raycastTarget = false});
  Text& coins = UiText(
      card, "Coins",
      {.text = "0",
       .anchor = {0, 1},
       .pos = {270, -110},
       .size = {220, 100},
       .style = {.size = 64, .color = palette::CoinRim, .outline = 0, .alignment = TextAnchor::MiddleLeft}});
  // Sits on the holder and not in the panel, so it stays enabled and keeps the coin count current
  // while the shop is closed.
  ShopCoins& coinLabel = holder.AddComponent<ShopCoins>();
  coinLabel.label = coins;

  Button& close = UiButton(card, "Close",
                           {.label = "X",
                            .face = ButtonSprite(engine, ButtonStyle::Secondary),
                            .anchor = {1, 1},
                            .pos = {-90, -100},
                            .size = {140, 140},
                            .style = {.size = 72, .outline = 4}});
  shop.closeButton = close;

  // The pages of six, one shown at a time.
  ShopPages& pager = holder.AddComponent<ShopPages>();
  // Rounds up so that a partly filled last page is counted: at six a page, 13 skins give (13 + 5)
  // / 6 = 3 pages. An empty catalogue gives none, which ShopPages accepts.
  const std::size_t groups =
      (shop.skins.size() + SkinsPanel::kItemsPerGroup - 1) / SkinsPanel::kItemsPerGroup;
  for (std::size_t g = 0; g < groups; ++g) {
    // The pages lie on the same spot, 954 by 956, and rely on ShopPages to show one at a time.
    RectTransform& page =
        UiRect(card, fmt::format("Page {}", g + 1),
               {.anchor = {0.5f, 1}, .pos = {0, -690}, .size = {kItemStep.x * kColumns, kItemStep.y * 2}});
    GridCells& cells = page.gameObject().AddComponent<GridCells>();
    cells.columns = kColumns;
    cells.step = kItemStep;
    // Matches the two rows in the page's height, so a last page with three items or fewer still
    // fills from the top.
    cells.minRows = 2;
    // Both lists are filled in the same pass, so index g means the same page to SkinsPanel as to
    // the pager.
    shop.skinPanelsParentTransforms.emplace_back(&page.transform());
    pager.pages.emplace_back(page.gameObject());
  }

  Button& previous = UiButton(card, "Previous page",
                              {.label = "<",
                               .face = ButtonSprite(engine, ButtonStyle::Secondary),
                               .anchor = {0.5f, 1},
                               .pos = {-300, -1260},
                               .size = {150, 120},
                               .style = {.size = 72, .outline = 4}});
  Button& next = UiButton(card, "Next page",
                          {.label = ">",
                           .face = ButtonSprite(engine, ButtonStyle::Secondary),
                           .anchor = {0.5f, 1},
                           .pos = {300, -1260},
                           .size = {150, 120},
                           .style = {.size = 72, .outline = 4}});
  pager.previousButton = previous;
  pager.nextButton = next;
  pager.pageText = UiText(card, "Page",
                          {.anchor = {0.5f, 1},
                           .pos = {0, -1260},
                           .size = {300, 100},
                           .style = {.size = 60, .color = palette::Ink, .outline = 0}});
  // The listener keeps Refs by value and tests each before use, so a missing shop skips just the
  // sound and a missing pager just the page turn. The sound is looked up on the shop at the time
  // of the tap.
  previous.onClick.AddPersistentListener([p = Ref<ShopPages>(pager), s = Ref<SkinsPanel>(shop)] {
    if (s) PlaySfx(s->buttonSfx);
    if (p) p->Previous();
  });
  next.onClick.AddPersistentListener([p = Ref<ShopPages>(pager), s = Ref<SkinsPanel>(shop)] {
    if (s) PlaySfx(s->buttonSfx);
    if (p) p->Next();
  });

  // At 440 wide and 235 either side of the middle, the two video buttons leave a gap of 30.
  shop.randomSkinButton = VideoButton(card, "Random skin", "RANDOM\nSKIN", ButtonStyle::Primary, {-235, 110});
  // The label is built from the panel's own constant, so a change to the amount changes the text
  // too.
  shop.getMoneyButton = VideoButton(card, "Free coins", fmt::format("+{}", SkinsPanel::kFreeMoney),
                                    ButtonStyle::Secondary, {235, 110});

  // The flash over the items when a purchase lacks coins; shown by the first failed purchase.
  Image& flash = UiImage(card, "Not enough coins",
                         {.sprite = PanelSprite(engine),
                          .anchor = {0.5f, 1},
                          .pos = {0, -690},
                          .size = {820, 170},
                          .type = ImageType::Sliced,
                          .color = palette::BadgeRed,
                          .raycastTarget = false});
  Text& flashText =
      UiText(flash.transform(), "Not enough coins label",
             {.text = "NOT ENOUGH COINS", .size = {780, 140}, .style = {.size = 70, .outline = 5}});
  // Sits on the flash itself, so it works only while the message is active. The label is a
  // separate object with its own colour and would not fade with the image otherwise.
  FadeWithImage& fade = flash.gameObject().AddComponent<FadeWithImage>();
  fade.image = flash;
  fade.labels.emplace_back(flashText);
  flash.gameObject().SetActive(false);
  shop.notEnoughCashImg = flash;

  // Escape closes the shop as its X does.
  panel.AddComponent<Panel>().closeButton = close;

  // The skin just won from a video, over the whole shop.
  GameObject& won = UiFill(panel.transform(), "Random skin panel").gameObject();
  won.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.6f);
  Image& wonCard = UiImage(won.transform(), "Random skin card",
                           {.sprite = PanelSprite(engine), .size = {840, 1060}, .type = ImageType::Sliced});
  wonCard.gameObject().AddComponent<PopIn>();
  // A second layer of white, so that the items do not show through.
  UiOpaqueCardFace(engine, wonCard.transform(), "Random skin face");
  UiText(wonCard.transform(), "Title",
         {.text = "NEW SKIN!",
          .anchor = {0.5f, 1},
          .pos = {0, -110},
          .size = {700, 130},
          .style = {.size = 90, .color = palette::Ink, .outline = 0}});
  UiImage(wonCard.transform(), "Glow",
          {.sprite = DayCellSprite(engine, true),
           .pos = {0, 20},
           .size = {560, 560},
           .type = ImageType::Sliced,
           .raycastTarget = false});
  // Starts without a sprite; the link on the shop is how the won skin's picture gets here. Keeping
  // the aspect stops a picture that is not square from being stretched.
  shop.randomSkinImg = UiImage(wonCard.transform(), "Random skin picture",
                               {.pos = {0, 20}, .size = {520, 520}, .raycastTarget = false});
  shop.randomSkinImg->preserveAspect = true;
  Button& nice = UiButton(wonCard.transform(), "Nice",
                          {.label = "NICE!",
                           .face = ButtonSprite(engine, ButtonStyle::Primary),
                           .anchor = {0.5f, 0},
                           .pos = {0, 130},
                           .size = {520, 160},
                           .style = {.size = 80, .outline = 5},
                           .isDefault = true});
  shop.niceButton = nice;
  // Escape on the won skin is its Nice button: the skin is put on and the shop stays open.
  won.AddComponent<Panel>().closeButton = nice;
  won.SetActive(false);
  shop.randomSkinPanel = won;

  // Only the panel is switched off, once its contents are built and linked. The holder stays
  // active, and with it SkinsPanel, ShopCoins and ShopPages.
  panel.SetActive(false);
  return shop;
}

}  // namespace scenes
