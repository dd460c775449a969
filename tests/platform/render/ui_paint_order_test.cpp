// The painter's order of the UI: name tags and other world-space sheets are part of the scene, so
// they go under every screen overlay, whatever sort orders the scene gave them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/ui_painter.h"
#include "platform/testing/harness.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

TEST(UiPaintOrder, WorldSheetsGoUnderScreenOverlaysAndEachKeepsItsOwnOrder) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    struct Sheet {
      const char* name;
      RenderMode mode;
      int sortOrder;
    };
    // Made in an order and with sort orders that would otherwise put a tag over a panel.
    for (const Sheet& s :
         {Sheet{"Panel", RenderMode::ScreenSpaceOverlay, 0}, Sheet{"Tag high", RenderMode::WorldSpace, 50},
          Sheet{"Toast", RenderMode::ScreenSpaceOverlay, 20}, Sheet{"Tag low", RenderMode::WorldSpace, 5}}) {
      GameObject& root = engine.CreateGameObject(s.name);
      root.AddComponent<RectTransform>().SetSizeDelta({100, 100});
      auto& canvas = root.AddComponent<Canvas>();
      canvas.renderMode = s.mode;
      canvas.sortOrder = s.sortOrder;
      GameObject& picture = engine.CreateGameObject(std::string(s.name) + " image");
      picture.transform().SetParent(&root.transform(), false);
      picture.AddComponent<RectTransform>().SetSizeDelta({50, 50});
      picture.AddComponent<Image>();
    }
  });
  harness.LoadScene(0);
  harness.Step();
  std::vector<std::string> painted;
  for (const UiDrawItem& item :
       UiPainter::PaintOrder(harness.Engine().GetOrAddSystem<UiSystem>().DrawList())) {
    painted.push_back(item.canvas->gameObject().name());
  }
  EXPECT_EQ(painted, (std::vector<std::string>{"Tag low", "Tag high", "Panel", "Toast"}));
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
