/*
 * Holds an RGBA8 pixel buffer whose length is fixed at construction, so bounds checks on x and y
 * are enough to index it. Whole-picture and single-pixel writes both end by raising the version;
 * refused writes leave bytes and version as they were.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/ui/sprite.h"

namespace platform {

namespace {
// With no current engine the message is dropped.
void Complain(const std::string& text) {
  if (Engine* engine = Engine::Current()) engine->log().Error(text);
}
// Clamping first keeps the rounded value within 0 to 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t ToByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(channel) * 255.0f));
}
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels)
    : Object(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)) {
  if (width < 1 || height < 1) {
    Complain(fmt::format("Texture \"{}\": size {} x {} is not positive; made it {} x {}", this->name(), width,
                         height, width_, height_));
  }
  // Must come before SetPixels, which takes the required byte count from this buffer's size.
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
  if (!pixels.empty()) SetPixels(std::move(pixels));
}

// The texture gets its own bytes, so later changes to the sprite do not reach it.
std::shared_ptr<Texture> Texture::FromSprite(const Sprite& sprite) {
  return std::make_shared<Texture>(sprite.name(), sprite.width(), sprite.height(), sprite.pixels());
}

bool Texture::SetPixels(std::vector<std::uint8_t> pixels) {
  if (pixels.size() != pixels_.size()) {
    Complain(fmt::format("Texture \"{}\": {} bytes for {} x {} RGBA8 (needs {}); refused", name(), pixels.size(),
                         width_, height_, pixels_.size()));
    return false;
  }
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  // Widened before multiplying so large pictures do not overflow int. At width 4, pixel (1, 2)
  // starts at (2 * 4 + 1) * 4 = 36.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[at] / 255.0f, pixels_[at + 1] / 255.0f, pixels_[at + 2] / 255.0f, pixels_[at + 3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    Complain(fmt::format("Texture \"{}\": pixel ({}, {}) is outside {} x {}; ignored", name(), x, y, width_, height_));
    return;
  }
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[at] = ToByte(color.r);
  pixels_[at + 1] = ToByte(color.g);
  pixels_[at + 2] = ToByte(color.b);
  pixels_[at + 3] = ToByte(color.a);
  // Rises once per pixel written, whereas SetPixels raises it once for the whole picture.
  ++version_;
}

}  // namespace platform
