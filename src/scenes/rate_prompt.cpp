/*
 * Builds the two cards of the rate prompt on their own canvas and wires their buttons and panels
 * into one Rate component. ModalCard makes each card hidden and returns the place for its widgets,
 * and Stars draws the same row of five on both. The Rate component is created first and filled in
 * as the widgets appear, so it is complete only when BuildRatePrompt returns.
 */
#include "scenes/rate_prompt.h"

#include <string>

#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_kit.h"
#include "ui/pop_in.h"
#include "ui/rate.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Over the menu (10), the skin shops (15, 25) and the daily rewards (20), which may all be up
// when the prompt comes.
constexpr int kRateCanvasOrder = 30;
// Five stars of 120 at steps of 150 leave gaps of 30 and make a row 720 wide, which leaves 120
// free on each side of the 960 wide cards. A change to either value has to keep the row inside the
// card.
constexpr float kStarSize = 120;
constexpr float kStarStep = 150;

// A dimmed backdrop that takes every tap, with a white card popping in on it; hidden.
Transform& ModalCard(Engine& engine, Transform& canvas, const std::string& name, Vector2 size,
                     GameObject*& panelOut) {
  // Two objects go back to the caller: the backdrop through panelOut, for showing and hiding, and
  // the card as the return value, for parenting widgets.
  GameObject& panel = UiFill(canvas, name).gameObject();
  panel.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.6f);
  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine), .size = size, .type = ImageType::Sliced});
  // Real time: the card arrives whole even if the game's time stands still under it.
  card.gameObject().AddComponent<PopIn>().unscaledTime = true;
  // Laid down before the caller adds anything, since it would hide content that was built earlier.
  UiOpaqueCardFace(engine, card.transform(), name + " face");
  panel.SetActive(false);
  panelOut = &panel;
  return card.transform();
}

// The row is centred on the card because the middle star, i = 2, gets offset 0; the others land at
// -300, -150, 150 and 300. The stars are decoration: they carry no button and take no taps. Here y
// is the distance from the card's top edge, negative downwards.
void Stars(Engine& engine, Transform& card, float y) {
  for (int i = 0; i < 5; ++i) {
    UiImage(card, "Star " + std::to_string(i + 1),
            {.sprite = RateStarSprite(engine),
             .anchor = {0.5f, 1},
             .pos = {kStarStep * static_cast<float>(i - 2), y},
             .size = {kStarSize, kStarSize},
             .raycastTarget = false});
  }
}

const TextStyle kButtonLabel{.size = 60, .outline = 4};

}  // namespace

// The root gets its RectTransform before the Canvas, and the holder fills it, so both backdrops
// stretch over the whole canvas.
Rate& BuildRatePrompt(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Rate Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 1;
  canvas.sortOrder = kRateCanvasOrder;

  // The component stays outside the panels, so that hiding them keeps it listening.
  GameObject& holder = UiFill(root.transform(), "Rate").gameObject();
  Rate& rate = holder.AddComponent<Rate>();
  rate.buttonSfx = GameSounds::Of(engine).click.get();
  const TextStyle title{.size = 80, .color = palette::Ink, .outline = 0};
  const TextStyle question{.size = 70, .color = palette::Ink, .outline = 0};

  // ModalCard fills this in before it returns, so the pointer is set by the time it is
  // dereferenced for askPanel.
  GameObject* ask = nullptr;
  Transform& askCard = ModalCard(engine, holder.transform(), "Ask panel", {960, 720}, ask);
  UiText(askCard, "Question",
         {.text = "DO YOU LIKE ZUMBLY?",
          .anchor = {0.5f, 1},
          .pos = {0, -140},
          .size = {900, 130},
          .style = question});
  Stars(engine, askCard, -310);
  // The two answers are 380 wide at -220 and 220, spanning -410 to -30 and 30 to 410: a gap of 60
  // between them and 70 to each side of the card. Only YES is a default button on this card.
  rate.noButton = UiButton(askCard, "No",
                           {.label = "NO",
                            .face = ButtonSprite(engine, ButtonStyle::Secondary),
                            .anchor = {0.5f, 0},
                            .pos = {-220, 150},
                            .size = {380, 160},
                            .style = kButtonLabel});
  rate.yesButton = UiButton(askCard, "Yes",
                            {.label = "YES",
                             .face = ButtonSprite(engine, ButtonStyle::Primary),
                             .anchor = {0.5f, 0},
                             .pos = {220, 150},
                             .size = {380, 160},
                             .style = kButtonLabel,
                             .isDefault = true});
  rate.askPanel = *ask;

  // The second card is a sibling of the first and built after it, so it is drawn on top should
  // both be visible at once.
  GameObject* offer = nullptr;
  Transform& rateCard = ModalCard(engine, holder.transform(), "Rate panel", {960, 1040}, offer);
  UiText(rateCard, "Title",
         {.text = "RATE ZUMBLY", .anchor = {0.5f, 1}, .pos = {0, -130}, .size = {900, 130}, .style = title});
  Stars(engine, rateCard, -300);
  UiText(rateCard, "Plea",
         {.text = "Five stars keep the party going!",
          .anchor = {0.5f, 1},
          .pos = {0, -440},
          .size = {900, 80},
          .style = {.size = 48, .color = palette::Ink, .outline = 0}});
  // Centred 370 above the card's bottom edge and 170 high, it ends at 285; the row below is
  // centred at 150 and 150 high, so it reaches 225. That leaves a gap of 60.
  rate.rateButton = UiButton(rateCard, "Rate now",
                             {.label = "RATE NOW",
                              .face = ButtonSprite(engine, ButtonStyle::Primary),
                              .anchor = {0.5f, 0},
                              .pos = {0, 370},
                              .size = {640, 170},
                              .style = kButtonLabel,
                              .isDefault = true});
  // LATER and NEVER share the secondary face and the same size, so that RATE NOW stands out. At
  // -180 and 180 with a width of 330 they are 30 apart.
  rate.laterButton = UiButton(rateCard, "Later",
                              {.label = "LATER",
                               .face = ButtonSprite(engine, ButtonStyle::Secondary),
                               .anchor = {0.5f, 0},
                               .pos = {-180, 150},
                               .size = {330, 150},
                               .style = kButtonLabel});
  rate.neverButton = UiButton(rateCard, "Never",
                              {.label = "NEVER",
                               .face = ButtonSprite(engine, ButtonStyle::Secondary),
                               .anchor = {0.5f, 0},
                               .pos = {180, 150},
                               .size = {330, 150},
                               .style = kButtonLabel});
  rate.ratePanel = *offer;
  return rate;
}

}  // namespace scenes
