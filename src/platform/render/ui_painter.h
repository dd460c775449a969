#pragma once
// UiPainter: paints the UI system's draw list over the rendered scene through Dear ImGui's draw
// lists (sprites as textures, sliced panels and buttons, filled images, outlined text in DejaVu
// Sans Bold, or ImGui's own font when it is missing) for overlay and world-space canvases (name
// tags, drawn over the scene), a ring around the focused button while the keys work the focus, and
// the F1 overlay of frame costs. Needs the window's GL context.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/math/vector2.h"

struct ImDrawList;
struct ImVec2;
struct ImFont;
struct ImGuiContext;

namespace platform {

class Image;
class Sprite;
class Text;
class Window;
struct UiDrawItem;

class UiPainter final : public EngineSystem {
 public:
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  UiPainter(Engine& engine, Window& window, std::string fontPath = kFontPath);
  ~UiPainter() override;
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // After the scene, so widgets lie on top of it.
  int order() const override { return static_cast<int>(SystemOrder::Render) + 50; }
  void Render() override;

  // The draw list in the order it is painted: every world-space canvas (name tags, part of the
  // scene) before every screen overlay, whatever their sort orders, so that no tag shows over a
  // panel; within each group the list keeps its own order.
  static std::vector<UiDrawItem> PaintOrder(std::vector<UiDrawItem> items);

  // The app's measure of the whole frame (drawing and showing included), for the overlay.
  void SetFrameTimings(const FrameTimings& timings);
  bool overlayVisible() const { return overlay_; }
  // False when the font file was missing and ImGui's built-in font stands in.
  bool hasGameFont() const { return gameFont_; }

 private:
  struct SpriteTexture;
  unsigned TextureFor(const Sprite& sprite);
  // Canvas units of the item's canvas to top-down window pixels.
  using CanvasMapping = std::function<ImVec2(Vector2)>;
  void PaintImage(ImDrawList& list, const UiDrawItem& item, const Image& image, const CanvasMapping& map);
  void PaintText(ImDrawList& list, const UiDrawItem& item, const Text& text, const CanvasMapping& map);
  // A bright ring around the button keyboard or gamepad focus is on.
  void PaintFocus(ImDrawList& list, const UiDrawItem& item, const CanvasMapping& map);
  void PaintOverlay();

  Engine& engine_;
  Window& window_;
  ImGuiContext* context_ = nullptr;
  bool ready_ = false;
  bool gameFont_ = false;
  ImFont* font_ = nullptr;
  std::vector<char> fontData_;
  std::unordered_map<std::uint64_t, std::unique_ptr<SpriteTexture>> textures_;
  bool overlay_ = false;
  const Text* caretText_ = nullptr;  // the focused input field's text this frame, while its caret shows
  FrameTimings timings_;
  double smoothedFrameMs_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace platform
