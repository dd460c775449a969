/*
 * Holds a picture's size, pixels, pivot and border, correcting or refusing input that doesn't fit.
 * The size is settled first, at construction, because pixel length and border limits are measured
 * against it.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace platform {

namespace {
// A sprite belongs to no engine; its complaints go to the engine that is running, if any.
void Complain(const std::string& text) {
  if (Engine* engine = Engine::Current()) engine->log().Error(text);
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : Object(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)) {
  // Tests the raw arguments, since the members are already raised to at least 1.
  if (width < 1 || height < 1) {
    Complain(fmt::format("Sprite \"{}\": size {} x {} is not positive; made it {} x {}", this->name(), width,
                         height, width_, height_));
  }
  if (!pixels.empty()) SetPixels(std::move(pixels));
}

bool Sprite::SetPixels(std::vector<std::uint8_t> pixels) {
  // Widened before multiplying, so a large size can't overflow int; 16 x 16 needs 1024 bytes.
  const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
  if (!pixels.empty() && pixels.size() != expected) {
    Complain(
        fmt::format("Sprite \"{}\": {} bytes of pixels given, {} x {} RGBA8 needs {}; pixels left unchanged",
                    name(), pixels.size(), width_, height_, expected));
    return false;
  }
  pixels_ = std::move(pixels);
  // Clearing counts as a change too; a refused buffer returns earlier and leaves the version
  // alone.
  ++version_;
  return true;
}

void Sprite::SetPivot(Vector2 pivot) {
  // NaN and infinity fall back to the centre, as clamping suits only finite values.
  const auto unit = [](float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.5f; };
  pivot_ = {unit(pivot.x), unit(pivot.y)};
}

void Sprite::SetBorder(SpriteBorder border) {
  const auto fit = [](float& a, float& b, float size) {
    a = std::max(0.0f, a);
    b = std::max(0.0f, b);
    // Both edges shrink in proportion: 30 and 10 on a width of 20 become 15 and 5.
    if (a + b > size) {
      const float shrink = size / (a + b);
      a *= shrink;
      b *= shrink;
    }
  };
  fit(border.left, border.right, static_cast<float>(width_));
  fit(border.bottom, border.top, static_cast<float>(height_));
  border_ = border;
}

}  // namespace platform
