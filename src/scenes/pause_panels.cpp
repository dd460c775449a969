#include "scenes/pause_panels.h"

#include <string>

#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/arenas.h"
#include "scenes/scene_kit.h"
#include "ui/pause_menu.h"
#include "ui/pop_in.h"
#include "ui/quit_question.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

const TextStyle kButtonLabel{.size = 60};
const Color kBackdrop = palette::Hex(0x1A1A2E, 0.55f);

// A dimmed backdrop over the whole screen that takes every tap, with a white card at its centre.
struct Card {
  GameObject* panel;
  Transform* face;
};

Card BuildCard(Transform& screen, const std::string& name, const std::string& title, Vector2 size) {
  Engine& engine = screen.gameObject().engine();
  GameObject& panel = UiFill(screen, name).gameObject();
  panel.AddComponent<Image>().color = kBackdrop;
  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine), .size = size, .type = ImageType::Sliced});
  auto& pop = card.gameObject().AddComponent<PopIn>();
  // The pause card arrives while time stands still.
  pop.unscaledTime = true;
  UiText(card.transform(), "Title",
         {.text = title,
          .anchor = {0.5f, 1},
          .pos = {0, -120},
          .size = {size.x - 60, 140},
          .style = {.size = 100, .color = palette::Ink, .outline = 0}});
  panel.SetActive(false);
  return {&panel, &card.transform()};
}

QuitQuestion& BuildQuitQuestion(Engine& engine, Transform& screen) {
  GameObject& holder = UiFill(screen, "Quit question").gameObject();
  QuitQuestion& question = holder.AddComponent<QuitQuestion>();
  const Card card = BuildCard(holder.transform(), "Quit panel", "Quit Zumbly?", {880, 560});
  question.panel = *card.panel;
  question.yesButton = UiButton(*card.face, "Yes",
                                {.label = "YES",
                                 .face = ButtonSprite(engine, ButtonStyle::Secondary),
                                 .anchor = {0.5f, 0},
                                 .pos = {-200, 150},
                                 .size = {360, 150},
                                 .style = kButtonLabel});
  Button& no = UiButton(*card.face, "No",
                        {.label = "NO",
                         .face = ButtonSprite(engine, ButtonStyle::Primary),
                         .anchor = {0.5f, 0},
                         .pos = {200, 150},
                         .size = {360, 150},
                         .style = kButtonLabel,
                         .isDefault = true});
  question.noButton = no;
  card.panel->AddComponent<Panel>().closeButton = no;
  return question;
}

}  // namespace

PauseMenu& BuildPausePanels(Engine& engine, Transform& canvas) {
  QuitQuestion& question = BuildQuitQuestion(engine, canvas);

  GameObject& holder = UiFill(canvas, "Pause").gameObject();
  PauseMenu& pause = holder.AddComponent<PauseMenu>();
  pause.quitQuestion = question;
  pause.menuScene = kArenaScene;
  const Card card = BuildCard(holder.transform(), "Pause panel", "PAUSED", {760, 780});
  pause.panel = *card.panel;
  Button& resume = UiButton(*card.face, "Resume",
                            {.label = "RESUME",
                             .face = ButtonSprite(engine, ButtonStyle::Primary),
                             .anchor = {0.5f, 0},
                             .pos = {0, 360},
                             .size = {620, 160},
                             .style = kButtonLabel,
                             .isDefault = true});
  pause.resumeButton = resume;
  pause.quitToMenuButton = UiButton(*card.face, "Quit to menu",
                                    {.label = "QUIT TO MENU",
                                     .face = ButtonSprite(engine, ButtonStyle::Secondary),
                                     .anchor = {0.5f, 0},
                                     .pos = {0, 130},
                                     .size = {620, 160},
                                     .style = kButtonLabel});
  card.panel->AddComponent<Panel>().closeButton = resume;
  return pause;
}

}  // namespace scenes
