/*
 * Builds the pause card, the settings card that opens over it and the quit question, and hands
 * their panels, buttons and labels to the components that drive them. BuildCard makes the frame
 * they share: a backdrop object that is switched on and off, and a card inside it that takes the
 * widgets. PauseMenu and QuitQuestion sit on holders outside the panels they control, while
 * SettingsPage sits on its own panel. Siblings are drawn in the order they are built, so whatever
 * must lie on top is made later.
 */
#include "scenes/pause_panels.h"

#include <string>

#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/arenas.h"
#include "scenes/classic_panels.h"
#include "scenes/scene_kit.h"
#include "ui/pause_menu.h"
#include "ui/pop_in.h"
#include "ui/quit_question.h"
#include "ui/settings_page.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

const TextStyle kButtonLabel{.size = 60};
const Color kBackdrop = palette::Hex(0x1A1A2E, 0.55f);

// A dimmed backdrop over the whole screen that takes every tap, with a white card at its centre.
struct Card {
  // The backdrop object: showing or hiding it takes the card and everything on it along.
  GameObject* panel;
  // The card itself: widgets are parented here, so their anchors refer to the card's edges and not
  // to the screen's.
  Transform* face;
};

// Over the game a card may let a little of it show; over another card it must not.
enum class CardFace { Light, Opaque };

// Returns the card already hidden, so callers add their widgets to an inactive panel and leave the
// showing to the component that owns it. Both pointers refer to objects of the scene; the Card is
// only a way to return two of them and can be dropped once the widgets are in place.
Card BuildCard(Transform& screen, const std::string& name, const std::string& title, Vector2 size,
               CardFace cardFace = CardFace::Light) {
  Engine& engine = screen.gameObject().engine();
  GameObject& panel = UiFill(screen, name).gameObject();
  panel.AddComponent<Image>().color = kBackdrop;
  Image& card = UiImage(panel.transform(), name + " card",
                        {.sprite = PanelSprite(engine), .size = size, .type = ImageType::Sliced});
  auto& pop = card.gameObject().AddComponent<PopIn>();
  // The pause card arrives while time stands still.
  pop.unscaledTime = true;
  // Added before the title and before the caller's widgets: as a later sibling it would cover
  // them.
  if (cardFace == CardFace::Opaque) UiOpaqueCardFace(engine, card.transform(), name + " face");
  // Anchored to the card's top edge, with its centre 120 below it, so the title keeps its place
  // whatever the card's height. The width leaves 30 free on each side: a 760 wide card gets a 700
  // wide title.
  UiText(card.transform(), "Title",
         {.text = title,
          .anchor = {0.5f, 1},
          .pos = {0, -120},
          .size = {size.x - 60, 140},
          .style = {.size = 100, .color = palette::Ink, .outline = 0}});
  panel.SetActive(false);
  return {&panel, &card.transform()};
}

// The component goes on the holder, which stays active while the panel inside it is hidden; on the
// panel it would be switched off together with the card. The two buttons are 360 wide at -200 and
// 200, so they span -380 to -20 and 20 to 380: a gap of 40 between them and 60 to each side of the
// 880 wide card.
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
  // NO is both the default button and the panel's close button, so Enter without a focus and
  // closing the panel both give the answer that keeps the game running.
  card.panel->AddComponent<Panel>().closeButton = no;
  return question;
}

// A labelled volume slider across the card: a grey track, a yellow fill and a handle.
Slider& BuildSlider(Engine& engine, Transform& card, const std::string& name, float y, Ref<Text>& label) {
  // The label goes back through the reference parameter and the slider through the return value,
  // so the settings page can keep both from one call.
  label = UiText(
      card, name + " label",
      {.text = name,
       .anchor = {0.5f, 1},
       .pos = {0, y},
       .size = {700, 90},
       .style = {.size = 64, .color = palette::Ink, .outline = 0, .alignment = TextAnchor::MiddleLeft}});
  // The track's centre lies 110 below the label's: with y at -260 the track is at -370. The next
  // row starts at -480, so the rows are evenly spaced.
  Image& track =
      UiImage(card, name + " slider",
              {.anchor = {0.5f, 1}, .pos = {0, y - 110}, .size = {700, 44}, .color = palette::Hex(0xC9CCD6)});
  Slider& slider = track.gameObject().AddComponent<Slider>();
  // The track is the focus target: its centre lines up with the buttons of the column.
  slider.focusButton = track.gameObject().AddComponent<Button>();
  // Neither the fill nor the handle takes taps, so a press on them lands on the track, which
  // carries the slider and its button.
  Image& fill = UiImage(track.transform(), "Fill", {.color = palette::Yellow, .raycastTarget = false});
  slider.fillRect = fill.GetComponent<RectTransform>();
  // At 100 the handle is taller than the 44 track and stands out 28 above and below it.
  Image& handle = UiImage(track.transform(), "Handle",
                          {.sprite = ButtonSprite(engine, ButtonStyle::Primary),
                           .size = {100, 100},
                           .type = ImageType::Sliced,
                           .raycastTarget = false});
  slider.handleRect = handle.GetComponent<RectTransform>();
  return slider;
}

// The settings card over the pause card; BACK (or Escape) goes back to the pause card.
GameObject& BuildSettingsPage(Engine& engine, Transform& screen) {
  // At 900 by 1400 and centred on the same point, this card covers the 760 by 1010 pause card
  // completely; the opaque face then keeps the pause card from showing through.
  const Card card = BuildCard(screen, "Settings panel", "SETTINGS", {900, 1400}, CardFace::Opaque);
  SettingsPage& page = card.panel->AddComponent<SettingsPage>();
  page.musicSlider = BuildSlider(engine, *card.face, "MUSIC", -260, page.musicLabel);
  page.effectsSlider = BuildSlider(engine, *card.face, "EFFECTS", -480, page.effectsLabel);
  Button& fullScreen = UiButton(*card.face, "Full screen",
                                {.label = "FULL SCREEN: OFF",
                                 .face = ButtonSprite(engine, ButtonStyle::Secondary),
                                 .anchor = {0.5f, 1},
                                 .pos = {0, -800},
                                 .size = {700, 150},
                                 .style = {.size = 56}});
  page.fullScreenButton = fullScreen;
  // UiButton makes the label as a child of the button, so it is looked up there to let the page
  // change its wording. BuildCard has already hidden the panel, hence the argument that includes
  // inactive objects.
  page.fullScreenLabel = fullScreen.gameObject().GetComponentInChildren<Text>(true);
  Button& size = UiButton(*card.face, "Window size",
                          {.label = "WINDOW 540 x 960",
                           .face = ButtonSprite(engine, ButtonStyle::Secondary),
                           .anchor = {0.5f, 1},
                           .pos = {0, -990},
                           .size = {700, 150},
                           .style = {.size = 56}});
  page.windowSizeButton = size;
  page.windowSizeLabel = size.gameObject().GetComponentInChildren<Text>(true);
  Button& back = UiButton(*card.face, "Back",
                          {.label = "BACK",
                           .face = ButtonSprite(engine, ButtonStyle::Primary),
                           .anchor = {0.5f, 0},
                           .pos = {0, 130},
                           .size = {620, 160},
                           .style = kButtonLabel,
                           .isDefault = true});
  // The listener outlives this function, so it holds its own Ref to the panel and tests it before
  // use. It hides the settings panel alone; the pause card underneath is left as it was.
  back.onClick.AddPersistentListener([panel = Ref<GameObject>(*card.panel)] {
    if (panel) panel->SetActive(false);
  });
  card.panel->AddComponent<Panel>().closeButton = back;
  return *card.panel;
}

}  // namespace

// The quit question comes first because the PauseMenu is given a reference to it. The settings
// page comes last, inside the same holder as the pause card, so that it is drawn over it.
PauseMenu& BuildPausePanels(Engine& engine, Transform& canvas, const PauseFlowDef& def) {
  QuitQuestion& question = BuildQuitQuestion(engine, canvas);

  GameObject& holder = UiFill(canvas, "Pause").gameObject();
  PauseMenu& pause = holder.AddComponent<PauseMenu>();
  pause.quitQuestion = question;
  pause.flow = def.flow;
  pause.menuScene = def.menuScene;
  const Card card = BuildCard(holder.transform(), "Pause panel", "PAUSED", {760, 1010});
  pause.panel = *card.panel;
  // The three buttons are placed by their distance from the card's bottom edge, not by the order
  // they are made in: RESUME at 590, SETTINGS at 360 and the quit button at 130. Steps of 230 with
  // a height of 160 leave gaps of 70, so a fourth button needs a taller card or a smaller step.
  Button& resume = UiButton(*card.face, "Resume",
                            {.label = "RESUME",
                             .face = ButtonSprite(engine, ButtonStyle::Primary),
                             .anchor = {0.5f, 0},
                             .pos = {0, 590},
                             .size = {620, 160},
                             .style = kButtonLabel,
                             .isDefault = true});
  pause.resumeButton = resume;
  pause.quitToMenuButton = UiButton(*card.face, "Quit to menu",
                                    {.label = def.quitLabel,
                                     .face = ButtonSprite(engine, ButtonStyle::Secondary),
                                     .anchor = {0.5f, 0},
                                     .pos = {0, 130},
                                     .size = {620, 160},
                                     .style = kButtonLabel});
  pause.settingsButton = UiButton(*card.face, "Settings",
                                  {.label = "SETTINGS",
                                   .face = ButtonSprite(engine, ButtonStyle::Secondary),
                                   .anchor = {0.5f, 0},
                                   .pos = {0, 360},
                                   .size = {620, 160},
                                   .style = kButtonLabel});
  // Closing the pause panel goes through the RESUME button, so it takes the same path as a tap on
  // it.
  card.panel->AddComponent<Panel>().closeButton = resume;
  // Over the pause card, so that it is built after it.
  pause.settingsPanel = BuildSettingsPage(engine, holder.transform());
  return pause;
}

PauseMenu& BuildPauseScreen(Engine& engine, const PauseFlowDef& def) {
  Canvas& canvas = BuildScreenCanvas(engine);
  canvas.gameObject().SetName("Pause Canvas");
  // Over the HUD (10) and the shops (15 to 25), under the rate prompt (30).
  canvas.sortOrder = 28;
  return BuildPausePanels(engine, canvas.transform(), def);
}

}  // namespace scenes
