#pragma once
// The grid skin shop as the menu-driven arenas show it, on a canvas of its own above the menu:
// the catalogue in pages of six items, arrows between the pages, the coin balance, the two video
// buttons, the not-enough-coins flash and the panel that presents a skin won from a video. The
// shop starts hidden and opens on OPEN_SKINS.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/vector2.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class SkinsPanel;

namespace scenes {

// Shows one page of the shop at a time; the arrows step through them and stop at the ends.
class ShopPages : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::GameObject>> pages;
  platform::Ref<platform::Button> previousButton;
  platform::Ref<platform::Button> nextButton;
  platform::Ref<platform::Text> pageText;
  int current = 0;

  void Awake() override;
  void Show(int page);
  void Next() { Show(current + 1); }
  void Previous() { Show(current - 1); }
};

// Keeps the shop's coin balance in step with every change (UPDATE_MONEY).
class ShopCoins : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> label;
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
};

// Gives the labels on a fading picture the picture's opacity, so that they fade with it.
class FadeWithImage : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> image;
  std::vector<platform::Ref<platform::Text>> labels;
  void LateUpdate() override;
};

// Lays its children out in rows of `columns`, left to right and top to bottom, `step` apart and
// centred on itself, so that items made into it at run time find their cells.
class GridCells : public platform::Behaviour {
 public:
  int columns = 3;
  // A short last page keeps its items in the top rows.
  int minRows = 1;
  platform::Vector2 step{};
  // On showing, so that a page turned to is laid out before it is drawn or tapped, and after every
  // frame's updates, for items made meanwhile.
  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

SkinsPanel& BuildSkinsShop(platform::Engine& engine);

}  // namespace scenes
