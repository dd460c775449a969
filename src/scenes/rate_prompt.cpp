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
constexpr float kStarSize = 120;
constexpr float kStarStep = 150;

// A dimmed backdrop that takes every tap, with a white card popping in on it; hidden.
Transform& ModalCard(Engine& engine, Transform& canvas, const std::string& name, Vector2 size,
                     GameObject*& panelOut) {
  GameObject& panel = UiFill(canvas, name).gameObject();
  panel.AddComponent<Image>().color = palette::Hex(0x1A1A2E, 0.6f);
  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine), .size = size, .type = ImageType::Sliced});
  // Real time: the card arrives whole even if the game's time stands still under it.
  card.gameObject().AddComponent<PopIn>().unscaledTime = true;
  UiOpaqueCardFace(engine, card.transform(), name + " face");
  panel.SetActive(false);
  panelOut = &panel;
  return card.transform();
}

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

Button& CardButton(Engine& engine, Transform& card, const std::string& name, const std::string& label,
                   ButtonStyle style, Vector2 pos, Vector2 size, bool isDefault = false) {
  return UiButton(card, name,
                  {.label = label,
                   .face = ButtonSprite(engine, style),
                   .anchor = {0.5f, 0},
                   .pos = pos,
                   .size = size,
                   .style = {.size = 60, .outline = 4},
                   .isDefault = isDefault});
}

}  // namespace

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

  GameObject* ask = nullptr;
  Transform& askCard = ModalCard(engine, holder.transform(), "Ask panel", {960, 720}, ask);
  UiText(askCard, "Question",
         {.text = "DO YOU LIKE ZUMBLY?", .anchor = {0.5f, 1}, .pos = {0, -140}, .size = {900, 130}, .style = question});
  Stars(engine, askCard, -310);
  rate.noButton = CardButton(engine, askCard, "No", "NO", ButtonStyle::Secondary, {-220, 150}, {380, 160});
  rate.yesButton = CardButton(engine, askCard, "Yes", "YES", ButtonStyle::Primary, {220, 150}, {380, 160}, true);
  rate.askPanel = *ask;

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
  rate.rateButton =
      CardButton(engine, rateCard, "Rate now", "RATE NOW", ButtonStyle::Primary, {0, 370}, {640, 170}, true);
  rate.laterButton = CardButton(engine, rateCard, "Later", "LATER", ButtonStyle::Secondary, {-180, 150}, {330, 150});
  rate.neverButton = CardButton(engine, rateCard, "Never", "NEVER", ButtonStyle::Secondary, {180, 150}, {330, 150});
  rate.ratePanel = *offer;
  return rate;
}

}  // namespace scenes
