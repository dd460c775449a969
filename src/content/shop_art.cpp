/*
 * Draws the shop's rarity badge in code, with no image file behind it. A shape is a yes-or-no test
 * on a point; Painter samples it over the whole picture and blends a colour in by how much of each
 * pixel it covers. The badge is a stack of such fills, later ones landing on top: white pill,
 * coloured pill, darker lower part, stars. Coordinates are pixels with y growing downwards. The
 * Engine& form shares one badge of the default size per rarity.
 */
#include "content/shop_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "content/palette.h"
#include "platform/core/content_cache.h"

using namespace platform;

namespace content {

namespace {

using Inside = std::function<bool(float x, float y)>;

// Paints shapes front to back over a transparent picture; each pixel's cover is counted on a 4 x 4
// grid of samples, which gives the edges their smoothness.
class Painter {
 public:
  // Four bytes per pixel, red, green, blue, alpha; zeros make the picture start fully transparent.
  Painter(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height) * 4, 0) {}

  // Tests every pixel whatever the shape's size, so a fill of 160 x 72 calls `inside` 184,320
  // times; results are worth caching.
  void Fill(const Inside& inside, Color color) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy) {
          for (int sx = 0; sx < 4; ++sx) {
            if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f))
              ++hits;
          }
        }
        if (hits == 0) continue;
        // Cover scales the colour's own alpha: 8 hits of 16 with an opaque colour blend at 0.5.
        Blend(x, y, color, color.a * static_cast<float>(hits) / 16.0f);
      }
    }
  }

  std::shared_ptr<Sprite> ToSprite(std::string name) const {
    return std::make_shared<Sprite>(std::move(name), width_, height_, pixels_);
  }

 private:
  void Blend(int x, int y, Color c, float alpha) {
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                static_cast<std::size_t>(x)) *
                               4];
    const float below = static_cast<float>(p[3]) / 255.0f;
    // Source-over blending on colours not multiplied by alpha, hence the division by `out` below.
    // White at 0.5 over an empty pixel gives (1 * 0.5 + 0) / 0.5 = 1, so the edge stays pure white
    // at alpha 128 instead of turning grey.
    const float out = alpha + below * (1 - alpha);
    const auto mix = [&](std::uint8_t old, float value) {
      // A clear colour over a clear pixel would otherwise divide by zero.
      if (out <= 0) return std::uint8_t{0};
      const float v = (value * alpha + static_cast<float>(old) / 255.0f * below * (1 - alpha)) / out;
      return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

Inside Pill(float x0, float y0, float x1, float y1) {
  // The test is the distance to the nearest point of a centre line that stops r short of each end.
  // std::clamp needs its bounds in order, so a pill must be at least as wide as it is high.
  const float r = (y1 - y0) * 0.5f;
  return [=](float x, float y) {
    const float cx = std::clamp(x, x0 + r, x1 - r);
    const float dx = x - cx, dy = y - (y0 + y1) * 0.5f;
    return dx * dx + dy * dy <= r * r;
  };
}

// A five-pointed star, point up, by the even-odd rule over its ten corners.
Inside Star(float cx, float cy, float outer) {
  std::array<Vector2, 10> corners{};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const float r = i % 2 == 0 ? outer : outer * 0.45f;
    // Starting at minus a quarter turn puts the first tip on top, as y grows downwards; corners
    // follow 36 degrees apart, tips and notches in turn.
    const float a = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    corners[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
  }
  return [corners](float x, float y) {
    bool in = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vector2 a = corners[i], b = corners[j];
      // An edge counts if its ends lie on different sides of y, which also rules out level edges,
      // so the division is never by zero.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  };
}

Color RarityColor(SkinType rarity) {
  switch (rarity) {
    case SkinType::Uncommon:
      return palette::PrimaryGreen;
    case SkinType::Rare:
      return palette::SecondaryBlue;
    case SkinType::Epic:
      return palette::Purple;
  }
  // Reached by a value outside the three cases, which then looks like Uncommon.
  return palette::PrimaryGreen;
}

}  // namespace

std::shared_ptr<Sprite> BuildRarityBadgeSprite(SkinType rarity, int width, int height) {
  width = std::max(width, 16);
  height = std::max(height, 8);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The white border's outer limit is 0.5 and its inner one `edge`: 5.04 at the default height of
  // 72, and at least 2 on small badges.
  const float edge = std::max(2.0f, h * 0.07f);
  Painter painter(width, height);
  painter.Fill(Pill(0.5f, 0.5f, w - 0.5f, h - 0.5f), palette::White);
  painter.Fill(Pill(edge, edge, w - edge, h - edge), RarityColor(rarity));
  // The lower half a shade darker, as the game's buttons have their bottom edge.
  const Inside inner = Pill(edge, edge, w - edge, h - edge);
  painter.Fill([&](float x, float y) { return y > h * 0.62f && inner(x, y); },
               palette::Shade(RarityColor(rarity), -0.18f));
  // The star count is the enum's numeric value plus one, so reordering SkinType changes the
  // badges.
  const int stars = static_cast<int>(rarity) + 1;
  const float radius = h * 0.3f;
  const float step = radius * 2.1f;
  for (int i = 0; i < stars; ++i) {
    // Centres the row on the badge: at 160 x 72 the step is 45.36, so two stars stand at 57.32 and
    // 102.68.
    const float cx = w * 0.5f + (static_cast<float>(i) - static_cast<float>(stars - 1) * 0.5f) * step;
    painter.Fill(Star(cx, h * 0.52f, radius), palette::White);
  }
  return painter.ToSprite(std::string("Badge ").append(RarityName(rarity)));
}

std::shared_ptr<Sprite> RarityBadgeSprite(Engine& engine, SkinType rarity) {
  // The key holds no size, so a badge of other dimensions would need a key of its own.
  return ContentCache::Of(engine).Get<Sprite>(std::string("Shop Badge ").append(RarityName(rarity)),
                                              [&] { return BuildRarityBadgeSprite(rarity); });
}

}  // namespace content
