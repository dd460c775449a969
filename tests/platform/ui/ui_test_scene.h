#pragma once
// Small builders for UI test scenes: a canvas, rects placed in canvas units, buttons that count
// their clicks.

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace uitest {

inline platform::Canvas& MakeCanvas(platform::Engine& engine, std::string name = "canvas",
                                    int sortOrder = 0) {
  platform::GameObject& object = engine.CreateGameObject(std::move(name));
  object.AddComponent<platform::RectTransform>();
  auto& canvas = object.AddComponent<platform::Canvas>();
  canvas.sortOrder = sortOrder;
  return canvas;
}

// A rect whose lower-left corner sits at (r.x, r.y) of its parent's rect, r.width by r.height.
inline platform::RectTransform& MakeRect(platform::Engine& engine, platform::Transform& parent,
                                         std::string name, platform::Rect r) {
  platform::GameObject& object = engine.CreateGameObject(std::move(name));
  object.transform().SetParent(&parent, false);
  auto& rt = object.AddComponent<platform::RectTransform>();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition(r.position());
  rt.SetSizeDelta(r.size());
  return rt;
}

inline platform::Image& MakeImage(platform::Engine& engine, platform::Transform& parent, std::string name,
                                  platform::Rect r) {
  return MakeRect(engine, parent, std::move(name), r).gameObject().AddComponent<platform::Image>();
}

// An image with a button that adds one to *clicks on every click.
inline platform::Button& MakeButton(platform::Engine& engine, platform::Transform& parent, std::string name,
                                    platform::Rect r, int* clicks) {
  platform::Image& image = MakeImage(engine, parent, std::move(name), r);
  auto& button = image.gameObject().AddComponent<platform::Button>();
  if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
  return button;
}

inline platform::UiSystem& Ui(platform::Engine& engine) {
  return engine.GetOrAddSystem<platform::UiSystem>();
}

}  // namespace uitest
