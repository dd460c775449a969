/*
 * Builds the carousel shop's objects in code and plugs them into a SkinsPanelHorizontal, which is
 * left to run the shop. BuildCarouselShop puts a holder on a canvas of its own, gives it two
 * full-screen children, the shop panel and the new-skin panel, and hands controls to fields of the
 * component as they are made. CarouselItemTemplate supplies the item passed as skinPrefab. Items
 * and row have to agree on the step, the height and the left-middle anchor. The holder stays
 * active while both full-screen children start switched off.
 */
#include "scenes/carousel_shop.h"

#include "content/carousel_art.h"
#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "scenes/reward_button_wiggle.h"
#include "scenes/scene_kit.h"
#include "ui/pop_in.h"
#include "ui/skins_item_horizontal.h"
#include "ui/skins_panel_horizontal.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Distance between neighbouring items, centre to centre. Items 188 wide leave a gap of 12; an item
// wider than the step would overlap the next.
constexpr float kStep = 200;
constexpr Vector2 kItem{188, 300};
constexpr float kRowHeight = 310;
// Eight items fill the row's first width; from the tenth on it grows with the items.
constexpr float kRowWidth = 8 * kStep;

// Both anchors sit at the parent's left middle, so an item's position counts from the row's left
// edge, and widening the row neither shifts nor stretches the items on it.
void PlaceOnRow(RectTransform& rect) {
  rect.SetAnchors({0, 0.5f}, {0, 0.5f});
}

}  // namespace

Prefab CarouselItemTemplate() {
  return {
      "Carousel Item", [](Engine& engine) -> GameObject& {
        GameObject& root = engine.CreateGameObject("Carousel Item");
        auto& rect = root.AddComponent<RectTransform>();
        PlaceOnRow(rect);
        rect.SetSizeDelta(kItem);
        Image& frame = root.AddComponent<Image>();
        frame.sprite = DayCellSprite(engine, false).get();
        frame.type = ImageType::Sliced;
        frame.raycastTarget = false;
        auto& item = root.AddComponent<SkinsItemHorizontal>();

        // Locked face and picture share one centre. The picture is a later sibling and larger, 184
        // against 170, so once enabled it covers the locked face.
        Image& locked = UiImage(
            root.transform(), "Locked",
            {.sprite = LockedSkinSprite(engine), .pos = {0, 30}, .size = {170, 170}, .raycastTarget = false});
        item.lockedFace = locked.gameObject();
        // The picture carries the tap; it stays off until the skin is owned.
        Image& picture = UiImage(root.transform(), "Picture", {.pos = {0, 30}, .size = {184, 184}});
        // Only the Image component is switched off. The object and its Button stay active, so
        // enabling the image is enough to show the skin and take taps.
        picture.SetEnabled(false);
        picture.gameObject().AddComponent<Button>();
        item.skinImg = picture;

        // Measured from the frame's centre, the picture spans -62 to 122 and the badge -135 to
        // -77. That leaves 15 between them and 15 down to the frame's bottom edge at -150.
        Image& badge = UiImage(root.transform(), "Badge",
                               {.sprite = LockedBadgeSprite(engine),
                                .pos = {0, -106},
                                .size = {176, 58},
                                .raycastTarget = false});
        item.typeImage = badge;
        item.typeText = UiText(badge.transform(), "Rarity",
                               {.text = "?", .size = {186, 50}, .style = {.size = 30, .outline = 2}});
        // Each rarity has an active and a not-active badge, and the item gets all six up front.
        // The badge starts on none of them but on the locked sprite.
        item.uncommonActiveSpr = RarityBadgeSprite(engine, SkinType::Uncommon, true).get();
        item.rareActiveSpr = RarityBadgeSprite(engine, SkinType::Rare, true).get();
        item.epicActiveSpr = RarityBadgeSprite(engine, SkinType::Epic, true).get();
        item.uncommonNotActiveSpr = RarityBadgeSprite(engine, SkinType::Uncommon, false).get();
        item.rareNotActiveSpr = RarityBadgeSprite(engine, SkinType::Rare, false).get();
        item.epicNotActiveSpr = RarityBadgeSprite(engine, SkinType::Epic, false).get();
        return root;
      }};
}

SkinsPanelHorizontal& BuildCarouselShop(Engine& engine, Behaviour* cameraFollow, GameObject* underneath) {
  GameObject& root = engine.CreateGameObject("Carousel Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  // At 1 the canvas scales with the window's height alone, so a narrower window shows less at the
  // sides and the vertical layout holds.
  canvas.matchWidthOrHeight = 1;
  // Above the calendar, so that a skin won on a daily reward is presented over it.
  canvas.sortOrder = 25;

  // The component outside the panel, so that hiding the panel keeps it listening.
  GameObject& holder = UiFill(root.transform(), "Carousel Shop").gameObject();
  auto& shop = holder.AddComponent<SkinsPanelHorizontal>();
  shop.skins = SkinCatalogue(engine);
  shop.skinPrefab = CarouselItemTemplate();
  shop.itemSpacing = kStep;
  shop.buttonSfx = GameSounds::Of(engine).click.get();
  // Both pointers are optional; a null one leaves its field as the component set it up.
  if (cameraFollow) shop.smoothCameraFollow = *cameraFollow;
  if (underneath) shop.hiddenWhileOpen.emplace_back(*underneath);

  // A clear sheet over the HUD takes the taps that miss the shop, so the start screen's buttons
  // under it stay out of reach while it is open.
  GameObject& panel = UiFill(holder.transform(), "Carousel panel").gameObject();
  panel.AddComponent<Image>().color = Color::clear();
  shop.panel = panel;
  Transform& sheet = panel.transform();

  UiText(sheet, "Title",
         {.text = "SKINS",
          .anchor = {0.5f, 1},
          .pos = {0, -190},
          .size = {600, 130},
          .style = {.size = 100, .color = palette::Yellow, .outline = 7}});
  shop.closeButton = UiButton(sheet, "Close",
                              {.label = "X",
                               .face = ButtonSprite(engine, ButtonStyle::Secondary),
                               .anchor = {1, 1},
                               .pos = {-110, -190},
                               .size = {140, 140},
                               .style = {.size = 72, .outline = 4}});

  // Anchored to the bottom edge and centred 330 up, the 620-high card covers 20 to 640. The row
  // and both buttons are placed relative to it.
  Image& card = UiImage(sheet, "Carousel card",
                        {.sprite = PanelSprite(engine),
                         .anchor = {0.5f, 0},
                         .pos = {0, 330},
                         .size = {1060, 620},
                         .type = ImageType::Sliced});
  card.gameObject().AddComponent<PopIn>();
  Transform& face = card.transform();

  // The window onto the row: 1010 wide shows about five items at a step of 200. It covers 35 to
  // 345 below the card's top, and the buttons start at 415, which leaves 70 between.
  RectTransform& viewport =
      UiRect(face, "Row", {.anchor = {0.5f, 1}, .pos = {0, -190}, .size = {1010, kRowHeight}});
  viewport.gameObject().AddComponent<RectMask>();
  // Drags anywhere on the row scroll it.
  Image& dragArea = viewport.gameObject().AddComponent<Image>();
  // Clear, yet still a target for the pointer, so a drag can also begin in the gaps between items.
  dragArea.color = Color::clear();
  auto& scroll = viewport.gameObject().AddComponent<ScrollRect>();
  scroll.vertical = false;
  scroll.viewport = viewport;
  GameObject& contentObject = engine.CreateGameObject("Row content");
  auto& content = contentObject.AddComponent<RectTransform>();
  contentObject.transform().SetParent(&viewport.transform(), false);
  content.SetAnchors({0, 0.5f}, {0, 0.5f});
  // With the pivot on the left edge a wider row grows to the right only. A centred pivot would
  // push the first items out past the window's left edge.
  content.SetPivot({0, 0.5f});
  content.SetSizeDelta({kRowWidth, kRowHeight});
  content.SetAnchoredPosition({0, 0});
  scroll.content = content;
  shop.contentParent = content;

  Button& draw = UiButton(face, "Random skin",
                          {.label = "RANDOM",
                           .face = ButtonSprite(engine, ButtonStyle::Primary),
                           .anchor = {0.5f, 0},
                           .pos = {-150, 120},
                           .size = {600, 170},
                           .style = {.size = 64, .outline = 4, .alignment = TextAnchor::MiddleLeft}});
  // The price on the button's right half, with its coin.
  UiImage(draw.transform(), "Coin",
          {.sprite = CoinIconSprite(engine), .pos = {110, 8}, .size = {70, 70}, .raycastTarget = false});
  // Plain text that no shop field points to, so a change of price has to be made here as well.
  UiText(draw.transform(), "Price",
         {.text = "500", .pos = {215, 8}, .size = {140, 90}, .style = {.size = 60, .outline = 4}});
  // The button's own label comes before the price added later, so this search finds the label.
  // Moved left, its box ends at 90; the coin takes 75 to 145, and the price starts at 145.
  if (auto* label = draw.gameObject().GetComponentInChildren<Text>()) {
    label->GetComponent<RectTransform>()->SetAnchoredPosition({-60, 8});
    label->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
  }
  shop.randomSkinButton = draw;

  // Spans 180 to 480 from the card's middle. The draw button ends at 150, so 30 stays between the
  // two.
  Button& money = UiButton(face, "Coins video",
                           {.label = "+150",
                            .face = ButtonSprite(engine, ButtonStyle::Secondary),
                            .anchor = {0.5f, 0},
                            .pos = {330, 120},
                            .size = {300, 170},
                            .style = {.size = 60, .outline = 4}});
  if (auto* label = money.gameObject().GetComponentInChildren<Text>()) {
    label->GetComponent<RectTransform>()->SetAnchoredPosition({35, 8});
  }
  UiImage(money.transform(), "Video",
          {.sprite = VideoIconSprite(engine), .pos = {-95, 8}, .size = {80, 80}, .raycastTarget = false});
  AddRewardWiggle(money);
  shop.getMoneyButton = money;

  // Centred 1010 up and 130 high, it starts at 945, well clear of the card's top at 640. It takes
  // no taps, so it blocks nothing while it shows.
  Image& broke = UiImage(sheet, "Not enough coins",
                         {.sprite = ButtonSprite(engine, ButtonStyle::Secondary),
                          .anchor = {0.5f, 0},
                          .pos = {0, 1010},
                          .size = {760, 130},
                          .type = ImageType::Sliced,
                          .color = palette::BadgeRed,
                          .raycastTarget = false});
  UiText(
      broke.transform(), "Not enough coins text",
      {.text = "NOT ENOUGH COINS!", .pos = {0, 6}, .size = {720, 100}, .style = {.size = 56, .outline = 4}});
  broke.gameObject().SetActive(false);
  shop.notEnoughCashImg = broke;

  // The skin just drawn, large, over a dimmed screen, until NICE! puts it on.
  GameObject& prize = UiFill(holder.transform(), "New skin panel").gameObject();
  // The panel is a later sibling of the shop panel, so it is drawn on top and can be shown on its
  // own. The dimming image also catches taps meant for the shop behind it.
  prize.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.6f);
  Image& prizeCard =
      UiImage(prize.transform(), "New skin card",
              {.sprite = PanelSprite(engine), .pos = {0, 40}, .size = {820, 960}, .type = ImageType::Sliced});
  prizeCard.gameObject().AddComponent<PopIn>();
  // A second layer of the panel's white, so that nothing of the shop shows through the card.
  UiOpaqueCardFace(engine, prizeCard.transform(), "New skin face");
  UiText(prizeCard.transform(), "Title",
         {.text = "NEW SKIN!",
          .anchor = {0.5f, 1},
          .pos = {0, -120},
          .size = {700, 130},
          .style = {.size = 96, .color = palette::Ink, .outline = 0}});
  shop.randomSkinImg = UiImage(prizeCard.transform(), "New skin",
                               {.pos = {0, 30}, .size = {460, 460}, .raycastTarget = false});
  shop.niceButton = UiButton(prizeCard.transform(), "Nice",
                             {.label = "NICE!",
                              .face = ButtonSprite(engine, ButtonStyle::Primary),
                              .anchor = {0.5f, 0},
                              .pos = {0, 150},
                              .size = {500, 170},
                              .style = {.size = 80, .outline = 5},
                              .isDefault = true});
  shop.randomSkinPanel = prize;
  prize.SetActive(false);

  // Hidden last, once its children are built and wired.
  panel.SetActive(false);
  return shop;
}

}  // namespace scenes
