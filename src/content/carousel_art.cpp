/*
 * Paints the shop's badges and locked-item picture in code. Pill and Disc return signed distance
 * functions, Painter turns them into soft-edged pixels layer by layer, and ToSprite packs the
 * result as bytes. The Build functions paint a new sprite per call, while the functions taking an
 * Engine go through the content cache under the sprite's name.
 */
#include "content/carousel_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/palette.h"
#include "platform/core/content_cache.h"
#include "platform/math/color.h"
#include "platform/math/mathf.h"

using namespace platform;

namespace content {

namespace {

using Distance = std::function<float(float x, float y)>;

// Signed distance to a rounded box: negative inside, zero on the edge, positive outside. The box
// is shrunk by the radius, measured, then grown back. For (0, 0, 200, 64, 32) the half sizes
// become 68 and 0; the centre gives -32, and the left tip (0, 32) gives 32 - 32 = 0. The corners
// are captured by value, so the function outlives this call.
Distance Pill(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Distance Disc(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// Straight-alpha pixels, shapes painted over each other with a one-pixel soft edge; y runs down.
class Painter {
 public:
  Painter(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Color::clear()) {}

  void Fill(const Distance& shape, Color color) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Sampled at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers half
        // and 0.5 or more leaves it untouched.
        const float coverage =
            Mathf::Clamp01(0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        if (coverage <= 0) continue;
        Color& under = pixels_[static_cast<std::size_t>(y * width_ + x)];
        const float a = color.a * coverage;
        const float out = a + under.a * (1 - a);
        if (out <= 0) continue;
        // Dividing by the new alpha keeps the colour straight: white at half coverage over a clear
        // pixel gives 0.5 / 0.5 = 1, so it stays white at alpha 0.5 instead of turning grey.
        under = {(color.r * a + under.r * under.a * (1 - a)) / out,
                 (color.g * a + under.g * under.a * (1 - a)) / out,
                 (color.b * a + under.b * under.a * (1 - a)) / out, out};
      }
    }
  }

  std::shared_ptr<Sprite> ToSprite(const std::string& name) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Color& c : pixels_) {
      // Four bytes a pixel in the order red, green, blue, alpha, rounded to nearest: 0.5 becomes
      // 128.
      for (float v : {c.r, c.g, c.b, c.a})
        bytes.push_back(static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255)));
    }
    return std::make_shared<Sprite>(name, width_, height_, std::move(bytes));
  }

 private:
  int width_;
  int height_;
  std::vector<Color> pixels_;
};

Color RarityColor(SkinType rarity) {
  switch (rarity) {
    case SkinType::Uncommon:
      return palette::Teal;
    case SkinType::Rare:
      return palette::SecondaryBlue;
    case SkinType::Epic:
      return palette::Purple;
  }
  return palette::Teal;
}

// The name is the cache key, so it must tell apart everything the picture depends on. Sizes are
// not part of it, which is why the callers below build at the default size only.
template <class Paint>
std::shared_ptr<Sprite> Cached(Engine& engine, const std::string& name, const Paint& paint) {
  return ContentCache::Of(engine).Get<Sprite>(name, paint);
}

}  // namespace

std::shared_ptr<Sprite> BuildRarityBadgeSprite(SkinType rarity, bool active, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float r = h * 0.5f;
  Painter painter(width, height);
  const Color body = RarityColor(rarity);
  if (active) {
    // Sunny yellow inside a thick rim of the rarity's colour: this is the look being worn.
    painter.Fill(Pill(0, 0, w, h, r), palette::White);
    // Inset and radius shrink together, so the rims are equally thick all round. At 200 by 64 the
    // radii are 32, 29 and 23: 3 pixels of white, then 6 of the rarity's colour.
    painter.Fill(Pill(3, 3, w - 3, h - 3, r - 3), body);
    painter.Fill(Pill(9, 9, w - 9, h - 9, r - 9), palette::Yellow);
  } else {
    painter.Fill(Pill(0, 0, w, h, r), palette::Shade(body, -0.3f));
    painter.Fill(Pill(3, 3, w - 3, h - 3, r - 3), body);
  }
  return painter.ToSprite(fmt::format("Rarity Badge {} {}", RarityName(rarity), active ? "Active" : "Idle"));
}

std::shared_ptr<Sprite> BuildLockedBadgeSprite(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Painter painter(width, height);
  painter.Fill(Pill(0, 0, w, h, h * 0.5f), palette::Hex(0x9AA3B5));
  painter.Fill(Pill(3, 3, w - 3, h - 3, h * 0.5f - 3), palette::Hex(0xC4CAD6));
  return painter.ToSprite("Rarity Badge Locked");
}

std::shared_ptr<Sprite> BuildLockedSkinSprite(int size) {
  // The shapes are laid out on a 192-unit grid and scaled by u; at size 96, u is 0.5 and the
  // body's radius of 44 becomes 22 pixels.
  const float s = static_cast<float>(size), u = s / 192.0f;
  Painter painter(size, size);
  // A grey bean's shadow with a padlock on its belly: a look still to be won.
  const Color shadow = palette::Hex(0xB7BFCE);
  painter.Fill(Pill(52 * u, 22 * u, 140 * u, 176 * u, 44 * u), shadow);
  const Color lock = palette::Hex(0x6B7489);
  // The absolute distance to a circle, less 6, gives a ring from radius 14 to 26 on the grid. The
  // lock's body, painted next in the same colour, takes in its lower half and leaves the shackle's
  // arch.
  painter.Fill([&](float x, float y) { return std::fabs(Disc(96 * u, 92 * u, 20 * u)(x, y)) - 6 * u; }, lock);
  painter.Fill(Pill(68 * u, 92 * u, 124 * u, 140 * u, 8 * u), lock);
  painter.Fill(Disc(96 * u, 112 * u, 6 * u), shadow);
  painter.Fill(Pill(93 * u, 112 * u, 99 * u, 128 * u, 3 * u), shadow);
  return painter.ToSprite("Locked Skin");
}

std::shared_ptr<Sprite> RarityBadgeSprite(Engine& engine, SkinType rarity, bool active) {
  return Cached(engine, fmt::format("Rarity Badge {} {}", RarityName(rarity), active ? "Active" : "Idle"),
                [&] { return BuildRarityBadgeSprite(rarity, active); });
}

std::shared_ptr<Sprite> LockedBadgeSprite(Engine& engine) {
  return Cached(engine, "Rarity Badge Locked", [] { return BuildLockedBadgeSprite(); });
}

std::shared_ptr<Sprite> LockedSkinSprite(Engine& engine) {
  return Cached(engine, "Locked Skin", [] { return BuildLockedSkinSprite(); });
}

}  // namespace content
