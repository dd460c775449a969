/*
 * Builds the debug overlay on a canvas of its own and connects its three parts: DebugOverlay gets
 * the panel, the button calls Restart, and GameDebugger gets the text it logs into. All three
 * components sit on the root and not on the panel, so hiding the panel leaves them running.
 */
#include "scenes/debug_panel.h"

#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/ui/canvas.h"
#include "scenery/debug_overlay.h"
#include "scenery/game_debugger.h"
#include "scenery/restart.h"
#include "scenes/scene_kit.h"

using namespace platform;
using namespace content;

namespace scenes {

void BuildDebugOverlay(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Debug Overlay");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 1;
  // Over every screen and card of the game.
  canvas.sortOrder = 1000;
  auto& overlay = root.AddComponent<DebugOverlay>();
  auto& restart = root.AddComponent<Restart>();
  auto& debugger = root.AddComponent<GameDebugger>();

  // Right of the engine's frame-cost readout, which takes the top-left corner.
  Image& panel = UiImage(root.transform(), "Debug panel",
                         {.sprite = PanelSprite(engine),
                          .anchor = {1, 1},
                          .pos = {-330, -620},
                          .size = {600, 700},
                          .type = ImageType::Sliced,
                          .color = palette::White});
  overlay.panel = panel.gameObject();
  // Opaque, so that no name tag or label of the round shows through the log.
  UiOpaqueCardFace(engine, panel.transform(), "Debug panel face");
  // Title, button and log are children of the panel, beside the opaque face and not on it. They
  // have to be created after the face, because later siblings are drawn over earlier ones and a
  // face added last would cover them.
  UiText(panel.transform(), "Title",
         {.text = "Debug",
          .anchor = {0.5f, 1},
          .pos = {0, -70},
          .size = {540, 90},
          .style = {.size = 64, .color = palette::Ink, .outline = 0}});
  Button& button = UiButton(panel.transform(), "Restart",
                            {.label = "Restart",
                             .face = ButtonSprite(engine, ButtonStyle::Secondary),
                             .anchor = {0.5f, 1},
                             .pos = {0, -210},
                             .size = {400, 140},
                             .style = {.size = 56}});
  // Holds a Ref and tests it, so a press after the component is gone does nothing.
  button.onClick.AddPersistentListener([r = Ref<Restart>(restart)] {
    if (r) r->RestarGame();
  });
  Text& log = UiText(panel.transform(), "Log",
                     {.anchor = {0.5f, 0},
                      .pos = {0, 190},
                      .size = {540, 340},
                      .style = {.size = 36, .color = palette::Ink, .outline = 0, .alignment = TextAnchor::UpperLeft}});
  // The label starts empty; its lines come from the debugger.
  debugger.debuggerText = log;
}

}  // namespace scenes
