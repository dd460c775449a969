#include "platform/render/ui_painter.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/render/camera.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mip_chain.h"
#include "platform/render/window.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Glyphs are rasterised once at this size and scaled: labels run from 36 to 120 reference pixels,
// about 18 to 60 on a 540-wide window.
constexpr float kAtlasPixels = 48.0f;
constexpr std::uint64_t kEvictAfterFrames = 120;

ImU32 Pack(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

ImTextureID AsTexture(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)); }

}  // namespace

struct UiPainter::SpriteTexture {
  std::weak_ptr<detail::Life> life;
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
  unsigned id = 0;
  ~SpriteTexture() {
    if (id) glDeleteTextures(1, &id);
  }
};

UiPainter::UiPainter(Engine& engine, Window& window, std::string fontPath) : engine_(engine), window_(window) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;

  std::ifstream file(fontPath, std::ios::binary);
  fontData_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!fontData_.empty()) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the painter keeps the bytes
    config.OversampleH = 2;
    font_ = io.Fonts->AddFontFromMemoryTTF(fontData_.data(), static_cast<int>(fontData_.size()), kAtlasPixels,
                                           &config, io.Fonts->GetGlyphRangesDefault());
  }
  gameFont_ = font_ != nullptr;
  if (!gameFont_) {
    engine.log().Warning(fmt::format("the UI font {} is missing; using ImGui's built-in font", fontPath));
    font_ = io.Fonts->AddFontDefault();
  }
  ready_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!ready_) engine.log().Error("the UI painter could not set up its OpenGL state; the UI is not drawn");
}

UiPainter::~UiPainter() {
  textures_.clear();
  ImGui::SetCurrentContext(context_);
  if (ready_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiPainter::SetFrameTimings(const FrameTimings& timings) {
  timings_ = timings;
  smoothedFrameMs_ = smoothedFrameMs_ <= 0 ? timings.frameMs : smoothedFrameMs_ * 0.9 + timings.frameMs * 0.1;
}

unsigned UiPainter::TextureFor(const Sprite& sprite) {
  auto& slot = textures_[sprite.GetInstanceID()];
  if (slot && slot->version == sprite.version()) {
    slot->lastUsed = frame_;
    return slot->id;
  }
  if (!slot) {
    slot = std::make_unique<SpriteTexture>();
    glGenTextures(1, &slot->id);
  }
  slot->life = sprite.life();
  slot->version = sprite.version();
  slot->lastUsed = frame_;
  glBindTexture(GL_TEXTURE_2D, slot->id);
  // Rows from the top, as ImGui's texture coordinates count them.
  UploadWithMips(sprite.pixels(), sprite.width(), sprite.height());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return slot->id;
}

std::vector<UiDrawItem> UiPainter::PaintOrder(std::vector<UiDrawItem> items) {
  std::stable_partition(items.begin(), items.end(),
                        [](const UiDrawItem& item) { return item.canvas && !item.canvas->isOverlay(); });
  return items;
}

void UiPainter::PaintImage(ImDrawList& list, const UiDrawItem& item, const Image& image, const CanvasMapping& map) {
  const ImU32 colour = Pack(item.color);
  const Sprite* sprite = image.sprite.get();
  // A canvas-unit rect as a quad of window pixels, with the part of the texture it shows.
  auto quad = [&](ImTextureID texture, Rect r, ImVec2 uvTopLeft, ImVec2 uvBottomRight) {
    const ImVec2 tl = map(Vector2{r.x, r.y + r.height});
    const ImVec2 tr = map(Vector2{r.x + r.width, r.y + r.height});
    const ImVec2 br = map(Vector2{r.x + r.width, r.y});
    const ImVec2 bl = map(Vector2{r.x, r.y});
    if (!texture) {
      list.AddQuadFilled(tl, tr, br, bl, colour);
      return;
    }
    list.AddImageQuad(texture, tl, tr, br, bl, uvTopLeft, {uvBottomRight.x, uvTopLeft.y}, uvBottomRight,
                      {uvTopLeft.x, uvBottomRight.y}, colour);
  };
  const Rect drawn = image.DrawRect(item.canvasRect);
  if (!sprite || !sprite->hasPixels()) {
    quad(ImTextureID{}, drawn, {0, 0}, {1, 1});
    return;
  }
  const ImTextureID texture = AsTexture(TextureFor(*sprite));
  if (image.type == ImageType::Sliced && sprite->hasBorder()) {
    // Borders are sprite pixels, which are canvas units; corners keep their size unless the rect is
    // too small for both, and then they shrink together.
    const SpriteBorder& b = sprite->border();
    const float w = static_cast<float>(sprite->width());
    const float h = static_cast<float>(sprite->height());
    const float fitX = std::min(1.0f, drawn.width / std::max(b.left + b.right, 1e-3f));
    const float fitY = std::min(1.0f, drawn.height / std::max(b.top + b.bottom, 1e-3f));
    const float xs[4] = {drawn.x, drawn.x + b.left * fitX, drawn.x + drawn.width - b.right * fitX,
                         drawn.x + drawn.width};
    // Bottom-up canvas rows against top-down texture rows.
    const float ys[4] = {drawn.y, drawn.y + b.bottom * fitY, drawn.y + drawn.height - b.top * fitY,
                         drawn.y + drawn.height};
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[4] = {1, 1 - b.bottom / h, b.top / h, 0};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
        quad(texture, {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
             {us[column], vs[row + 1]}, {us[column + 1], vs[row]});
      }
    }
    return;
  }
  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    const float amount = image.fillAmount();
    if (amount <= 0) return;
    // A fan of textured triangles sweeping from the fill origin (bottom, right, top, left).
    const float startAngles[4] = {-90, 0, 90, 180};
    const float start = startAngles[std::clamp(image.fillOrigin, 0, 3)] * 3.14159265f / 180.0f;
    const float sweep = amount * 2 * 3.14159265f * (image.fillClockwise ? -1.0f : 1.0f);
    const int segments = std::max(3, static_cast<int>(std::ceil(amount * 48)));
    const Vector2 centre{drawn.x + drawn.width * 0.5f, drawn.y + drawn.height * 0.5f};
    auto point = [&](float angle) {
      // Out to the rect's edge, so the fill covers the whole picture.
      const float c = std::cos(angle);
      const float si = std::sin(angle);
      const float reach = 1.0f / std::max(std::abs(c), std::abs(si));
      return Vector2{centre.x + c * reach * drawn.width * 0.5f, centre.y + si * reach * drawn.height * 0.5f};
    };
    auto uv = [&](Vector2 p) {
      return ImVec2{(p.x - drawn.x) / drawn.width, 1 - (p.y - drawn.y) / drawn.height};
    };
    list.PushTextureID(texture);
    list.PrimReserve(segments * 3, segments * 3);
    for (int i = 0; i < segments; ++i) {
      const Vector2 a = point(start + sweep * static_cast<float>(i) / static_cast<float>(segments));
      const Vector2 b = point(start + sweep * static_cast<float>(i + 1) / static_cast<float>(segments));
      for (const Vector2& p : {centre, a, b}) {
        list.PrimWriteIdx(static_cast<ImDrawIdx>(list._VtxCurrentIdx));
        list.PrimWriteVtx(map(p), uv(p), colour);
      }
    }
    list.PopTextureID();
    return;
  }
  // Simple, and horizontal or vertical fills: the visible part with the matching part of the sprite.
  const Rect visible = image.FilledRect(item.canvasRect);
  if (visible.width <= 0 || visible.height <= 0 || drawn.width <= 0 || drawn.height <= 0) return;
  const float u0 = (visible.x - drawn.x) / drawn.width;
  const float u1 = (visible.x + visible.width - drawn.x) / drawn.width;
  const float vTop = 1 - (visible.y + visible.height - drawn.y) / drawn.height;
  const float vBottom = 1 - (visible.y - drawn.y) / drawn.height;
  quad(texture, visible, {u0, vTop}, {u1, vBottom});
}

void UiPainter::PaintText(ImDrawList& list, const UiDrawItem& item, const Text& text, const CanvasMapping& map) {
  const bool caret = caretText_ == &text;
  if (text.text.empty() && !caret) return;
  const Rect r = item.canvasRect;
  const ImVec2 tl = map(Vector2{r.x, r.y + r.height});
  const ImVec2 br = map(Vector2{r.x + r.width, r.y});
  const ImVec2 bl = map(Vector2{r.x, r.y});
  // Pixels per canvas unit where the text stands: the scale factor on an overlay, the distance
  // on a world-space canvas.
  const float perUnit = r.height > 0 ? std::hypot(tl.x - bl.x, tl.y - bl.y) / r.height : 0.0f;
  float size = text.fontSize * item.scale.y * perUnit;
  if (size < 1) return;
  const Rect box = Rect::MinMaxRect(std::min(tl.x, br.x), std::min(tl.y, br.y), std::max(tl.x, br.x),
                                    std::max(tl.y, br.y));
  const char* begin = text.text.c_str();
  const char* end = begin + text.text.size();
  ImVec2 extent = font_->CalcTextSizeA(size, box.width, box.width, begin, end);
  // An enlarged label that overflows its rect steps back toward its own size until it fits.
  const float floor = std::min(text.minFontSize, text.fontSize) * item.scale.y * perUnit;
  for (int step = 0; floor > 0 && size > floor && step < 6; ++step) {
    const float fit = std::min(box.height / std::max(extent.y, 1.0f), box.width / std::max(extent.x, 1.0f));
    if (fit >= 1) break;
    size = std::max(floor, size * std::max(fit, 0.9f));
    extent = font_->CalcTextSizeA(size, box.width, box.width, begin, end);
  }
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3;
  const int row = anchor / 3;
  const float x = box.x + (box.width - extent.x) * 0.5f * static_cast<float>(column);
  const float y = box.y + (box.height - extent.y) * 0.5f * static_cast<float>(row);
  const float outline = text.outlineWidth * item.scale.y * perUnit;
  if (outline > 0) {
    const ImU32 edge = Pack({text.outlineColor.r, text.outlineColor.g, text.outlineColor.b,
                             text.outlineColor.a * item.color.a});
    // Eight copies around the glyphs make an even rim at the sizes labels use.
    for (int i = 0; i < 8; ++i) {
      const float angle = static_cast<float>(i) * 3.14159265f / 4.0f;
      list.AddText(font_, size, {x + std::cos(angle) * outline, y + std::sin(angle) * outline}, edge, begin, end,
                   box.width);
    }
  }
  list.AddText(font_, size, {x, y}, Pack(item.color), begin, end, box.width);
  if (caret) {
    const float caretX = x + extent.x + size * 0.06f;
    list.AddLine({caretX, y}, {caretX, y + size}, Pack(item.color), std::max(1.0f, size * 0.08f));
  }
}

void UiPainter::PaintFocus(ImDrawList& list, const UiDrawItem& item, const CanvasMapping& map) {
  // Canvas units around the face: clear of its darker bottom edge and of a badge on its corner.
  constexpr float kGap = 14;
  constexpr float kRing = 10;
  const Rect r = item.canvasRect;
  const ImVec2 a = map(Vector2{r.x - kGap, r.y + r.height + kGap});
  const ImVec2 b = map(Vector2{r.x + r.width + kGap, r.y - kGap});
  const ImVec2 topLeft{std::min(a.x, b.x), std::min(a.y, b.y)};
  const ImVec2 bottomRight{std::max(a.x, b.x), std::max(a.y, b.y)};
  const float perUnit = (bottomRight.x - topLeft.x) / std::max(r.width + 2 * kGap, 1.0f);
  // The faces' soft corners (28 units), widened by the gap so the ring runs parallel to them.
  const float rounding = (28 + kGap) * perUnit;
  const float ring = std::max(2.0f, kRing * perUnit);
  // Sunny yellow over an ink rim: it reads on the sky, on white cards and on both button colours.
  list.AddRect(topLeft, bottomRight, Pack({0.102f, 0.102f, 0.18f, item.color.a}), rounding, 0, ring * 1.8f);
  list.AddRect(topLeft, bottomRight, Pack({1.0f, 0.824f, 0.247f, item.color.a}), rounding, 0, ring);
}

void UiPainter::PaintOverlay() {
  const double frameMs = smoothedFrameMs_ > 0 ? smoothedFrameMs_ : engine_.lastFrame().frameMs;
  ImGui::SetNextWindowPos({8, 8});
  ImGui::SetNextWindowBgAlpha(0.6f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings;
  if (ImGui::Begin("Frame", nullptr, flags)) {
    // The atlas is made for labels; the overlay is small print, whatever the window's size.
    ImGui::SetWindowFontScale(std::max(ImGui::GetIO().DisplaySize.y / 960.0f, 1.0f) * 16.0f / kAtlasPixels);
    ImGui::Text("%.0f fps", frameMs > 0 ? 1000.0 / frameMs : 0.0);
    ImGui::Text("frame   %6.2f ms", timings_.frameMs);
    ImGui::Text("update  %6.2f ms", timings_.updateMs);
    ImGui::Text("physics %6.2f ms", timings_.physicsMs);
    ImGui::Text("render  %6.2f ms", timings_.renderMs);
    // Counted only while the overlay is up: a walk over every object each frame.
    const auto& objects = engine_.objects();
    const auto live = std::count_if(objects.begin(), objects.end(), [](const auto& o) { return o != nullptr; });
    ImGui::Text("objects   %6ld", static_cast<long>(live));
    ImGui::Text("colliders %6zu", engine_.FindObjectsOfType<Collider>(true).size());
  }
  ImGui::End();
}

void UiPainter::Render() {
  ++frame_;
  if (!ready_) return;
  Input& input = engine_.GetOrAddSystem<Input>();
  if (input.GetKeyDown(KeyCode::F1)) overlay_ = !overlay_;
  if (timings_.frameMs <= 0) timings_ = engine_.lastFrame();

  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  const Vector2 size = window_.drawableSize();
  if (size.x <= 0 || size.y <= 0) return;
  // ImGui works in drawable pixels here, like the UI system; its own events never arrive, since
  // SdlInput owns the event queue.
  io.DisplaySize = {size.x, size.y};
  io.DisplayFramebufferScale = {1, 1};
  io.DeltaTime = std::max(static_cast<float>(engine_.timeState().unscaledDeltaTime), 1e-4f);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  list.PushTextureID(io.Fonts->TexID);
  UiSystem& ui = engine_.GetOrAddSystem<UiSystem>();
  // The field being typed into shows a caret after its text, blinking twice a second.
  const InputField* editing = ui.focusedInputField();
  caretText_ = editing && std::fmod(engine_.timeState().unscaledTime, 1.0) < 0.5 ? editing->textComponent.get() : nullptr;
  // World-space canvases go through the main camera the way the scene does; without one they
  // cannot be placed and are left out.
  std::optional<Matrix4x4> viewProjection;
  if (Camera* camera = Camera::main()) {
    viewProjection = GlRenderer::ProjectionMatrix(camera->VerticalFieldOfView(size.x / size.y), size.x / size.y,
                                                  camera->nearClipPlane,
                                                  camera->farClipPlane) *
                     GlRenderer::ViewMatrix(camera->transform().localToWorldMatrix());
  }
  for (const UiDrawItem& item : PaintOrder(ui.DrawList())) {
    if (!item.canvas) continue;
    CanvasMapping map;
    if (item.canvas->isOverlay()) {
      const float scale = item.canvas->scaleFactor();
      map = [&ui, &item, scale](Vector2 p) {
        const Vector2 screen{item.screenRect.x + (p.x - item.canvasRect.x) * scale,
                             item.screenRect.y + (p.y - item.canvasRect.y) * scale};
        const Vector2 topDown = ui.ToTopDown(screen);
        return ImVec2{topDown.x, topDown.y};
      };
    } else {
      if (!viewProjection) continue;
      // A sheet whose centre is behind the camera (or on it) would project inside out.
      const Rect r = item.canvasRect;
      const Vector3 middle = item.canvas->CanvasToWorld({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
      if ((*viewProjection * Vector4{middle.x, middle.y, middle.z, 1}).w <= 0.01f) continue;
      map = [&item, &viewProjection, size](Vector2 p) {
        const Vector3 world = item.canvas->CanvasToWorld(p);
        const Vector4 clip = *viewProjection * Vector4{world.x, world.y, world.z, 1};
        const float w = std::max(clip.w, 1e-4f);
        return ImVec2{(clip.x / w * 0.5f + 0.5f) * size.x, (0.5f - clip.y / w * 0.5f) * size.y};
      };
    }
    const bool clipped = item.clipped && item.canvas->isOverlay();
    if (clipped) {
      const Rect clip = ui.ToTopDown(item.clipScreenRect);
      list.PushClipRect({clip.x, clip.y}, {clip.x + clip.width, clip.y + clip.height}, true);
    }
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      PaintImage(list, item, *image, map);
      if (item.focused) PaintFocus(list, item, map);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      PaintText(list, item, *text, map);
    }
    if (clipped) list.PopClipRect();
  }
  list.PopTextureID();
  if (overlay_) PaintOverlay();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  if (frame_ % 60 == 0) {
    std::erase_if(textures_, [&](const auto& entry) {
      const auto life = entry.second->life.lock();
      return !life || !life->alive || frame_ - entry.second->lastUsed > kEvictAfterFrames;
    });
  }
}

}  // namespace platform
