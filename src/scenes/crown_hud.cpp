#include "scenes/crown_hud.h"

#include <string>

#include <fmt/format.h>

#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/arena_cards.h"
#include "scenes/classic_panels.h"
#include "scenes/scene_kit.h"
#include "ui/crown_result.h"
#include "ui/pop_in.h"
#include "ui/timer.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

const Color kDimmed = palette::Hex(0x1A1A2E, 0.45f);

// A white pill at the top middle with the time left in big ink numbers, and under it what the
// round asks of the player.
Text& BuildClock(Engine& engine, Transform& canvas) {
  Image& pill = UiImage(canvas, "Clock",
                        {.sprite = PanelSprite(engine),
                         .anchor = {0.5f, 1},
                         .pos = {0, -130},
                         .size = {380, 150},
                         .type = ImageType::Sliced,
                         .raycastTarget = false});
  Text& label = UiText(pill.transform(), "Time left",
                       {.text = Timer::Format(kCrownRoundSeconds),
                        .size = {360, 140},
                        .style = {.size = 100, .color = palette::Ink, .outline = 0}});
  UiText(canvas, "Goal",
         {.text = "HOLD THE CROWN!",
          .anchor = {0.5f, 1},
          .pos = {0, -260},
          .size = {900, 80},
          .style = {.size = 56, .color = palette::Yellow, .outline = 5}});
  return label;
}

struct ResultScreen {
  GameObject* panel;
  Button* restart;
};

// A backdrop that takes every tap, with a white card popping in: title, a line on how the round
// went, the coins it pays and the restart button. Hidden.
ResultScreen BuildResult(Engine& engine, Transform& canvas, const std::string& name, const std::string& title,
                         const std::string& line, int reward, Color backdrop) {
  GameObject& panel = UiFill(canvas, name).gameObject();
  panel.AddComponent<Image>().color = backdrop;
  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine),
                         .anchor = {0.5f, 0},
                         // Clear of the banner strip along the bottom of the screen.
                         .pos = {0, 640},
                         .size = {860, 820},
                         .type = ImageType::Sliced});
  card.gameObject().AddComponent<PopIn>();
  Transform& face = card.transform();
  UiText(face, "Title",
         {.text = title,
          .anchor = {0.5f, 1},
          .pos = {0, -120},
          .size = {820, 140},
          .style = {.size = 110, .color = palette::Ink, .outline = 0}});
  UiText(face, "Line",
         {.text = line,
          .anchor = {0.5f, 1},
          .pos = {0, -245},
          .size = {820, 80},
          .style = {.size = 52, .color = kDimmed, .outline = 0}});
  UiImage(face, "Reward coin",
          {.sprite = CoinIconSprite(engine),
           .anchor = {0.5f, 1},
           .pos = {-130, -385},
           .size = {120, 120},
           .raycastTarget = false});
  UiText(
      face, "Reward",
      {.text = fmt::format("+{}", reward),
       .anchor = {0.5f, 1},
       .pos = {80, -385},
       .size = {280, 130},
       .style = {.size = 96, .color = palette::CoinRim, .outline = 0, .alignment = TextAnchor::MiddleLeft}});
  Button& restart = UiButton(face, "Restart",
                             {.label = "RESTART",
                              .face = ButtonSprite(engine, ButtonStyle::Primary),
                              .anchor = {0.5f, 0},
                              .pos = {0, 150},
                              .size = {620, 160},
                              .style = {.size = 64},
                              .isDefault = true});
  BackToCardsButton(panel.transform(), {.anchor = {1, 1}, .pos = {-120, -120}, .size = {140, 140}});
  panel.SetActive(false);
  return {&panel, &restart};
}

}  // namespace

CrownHud BuildCrownHud(Engine& engine) {
  Canvas& canvas = BuildScreenCanvas(engine);
  Transform& screen = canvas.transform();

  // Back to front: the joystick's touch area under everything else.
  BuildFloatingJoystick(engine, screen);

  CrownHud hud;
  hud.timerText = &BuildClock(engine, screen);
  GameObject& clock = engine.CreateGameObject("Timer");
  clock.transform().SetParent(&screen, false);
  auto& timer = clock.AddComponent<Timer>();
  timer.timeRemaining = kCrownRoundSeconds;
  timer.timerText = *hud.timerText;

  // The won round's card sits low over a barely dimmed screen, so the dance stays in sight.
  const ResultScreen win = BuildResult(engine, screen, "Win panel", "YOU WIN!", "The crown is yours",
                                       CrownResult::kWinCoins, palette::Hex(0x1A1A2E, 0.12f));
  const ResultScreen lose = BuildResult(engine, screen, "Lose panel", "YOU LOST!", "Better luck next round",
                                        CrownResult::kLoseCoins, kDimmed);
  hud.winPanel = win.panel;
  hud.losePanel = lose.panel;

  // On its own object, so that hiding a panel never disables it.
  GameObject& holder = engine.CreateGameObject("CrownResult");
  holder.transform().SetParent(&screen, false);
  auto& result = holder.AddComponent<CrownResult>();
  result.winPanel = *win.panel;
  result.winRestartBtn = *win.restart;
  result.losePanel = *lose.panel;
  result.loseRestartBtn = *lose.restart;
  hud.result = &result;
  return hud;
}

}  // namespace scenes
