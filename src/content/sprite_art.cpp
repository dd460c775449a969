#include "content/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/math/vector2.h"
#include "content/materials.h"
#include "platform/core/content_cache.h"
#include "content/palette.h"

using namespace platform;

namespace content {

namespace {

// More than the rounding of a distance in float, so that no shortcut below is taken on a rounding
// error.
constexpr float kSlack = 0.01f;

// A box the shape lies in: outside it, the shape's distance is at least the box's distance along
// the farther axis (max of the x and y gaps), for every shape here. Unions and cuts use it to skip
// a part that is surely too far to change the answer.
struct Box {
  float x0 = -std::numeric_limits<float>::infinity();
  float y0 = -std::numeric_limits<float>::infinity();
  float x1 = std::numeric_limits<float>::infinity();
  float y1 = std::numeric_limits<float>::infinity();

  Box Grown(float amount) const { return {x0 - amount, y0 - amount, x1 + amount, y1 + amount}; }
  // How far outside the box the point lies, or -infinity inside it.
  float Gap(float x, float y) const {
    const float gap = std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1));
    return gap > 0 ? gap : -std::numeric_limits<float>::infinity();
  }
};

Box Around(float cx, float cy, float r) {
  return {cx - r, cy - r, cx + r, cy + r};
}

// Distance in pixels from a point to a shape's edge, negative inside. Its steepness bounds how much
// the distance can change per pixel moved (1 for every true distance, and every min, max and shift
// of them), so that the painter can settle whole blocks of pixels from one distance at the block's
// centre; a shape with no such bound has infinity.
struct Shape {
  std::function<float(float x, float y)> distance;
  Box box;
  float steepness = 1.0f;
  float operator()(float x, float y) const { return distance(x, y); }
};

// std::hypot for floats, the same bits (both take the exact double sum of squares and round its
// square root), without the library call on every pixel.
float Hypot(float x, float y) {
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

Shape Circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return Hypot(x - cx, y - cy) - r; }, Around(cx, cy, std::max(r, 0.0f))};
}
Shape RoundedRect(float x0, float y0, float x1, float y1, float radius) {
  return {[=](float x, float y) {
            const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
            const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
            return Hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          {x0, y0, x1, y1}};
}
Shape Ring(float cx, float cy, float r, float width) {
  return {[=](float x, float y) { return std::fabs(Hypot(x - cx, y - cy) - r) - width * 0.5f; },
          Around(cx, cy, std::max(r + width * 0.5f, 0.0f))};
}
// The nearer of two shapes. Where b's box is farther than a's distance, b cannot be nearer.
Shape Union(Shape a, Shape b) {
  const float steepness = std::max(a.steepness, b.steepness);
  const Box box{std::min(a.box.x0, b.box.x0), std::min(a.box.y0, b.box.y0), std::max(a.box.x1, b.box.x1),
                std::max(a.box.y1, b.box.y1)};
  return {[a = std::move(a.distance), b = std::move(b.distance), bBox = b.box](float x, float y) {
            const float da = a(x, y);
            if (bBox.Gap(x, y) >= da + kSlack) return da;
            return std::min(da, b(x, y));
          },
          box, steepness};
}
// a with b cut out. Where b's box is farther than a's depth inside, the cut cannot reach.
Shape Subtract(Shape a, Shape b) {
  const float steepness = std::max(a.steepness, b.steepness);
  const Box box = a.box;
  return {[a = std::move(a.distance), b = std::move(b.distance), bBox = b.box](float x, float y) {
            const float da = a(x, y);
            if (bBox.Gap(x, y) >= kSlack - da) return da;
            return std::max(da, -b(x, y));
          },
          box, steepness};
}
// Rounds a shape's corners and widens it by `amount` pixels.
Shape Grow(Shape a, float amount) {
  const float steepness = a.steepness;
  const Box box = a.box.Grown(std::max(amount, 0.0f));
  return {[a = std::move(a.distance), amount](float x, float y) { return a(x, y) - amount; }, box, steepness};
}
// A stroke of that radius from one point to another, with round ends.
Shape Segment(float ax, float ay, float bx, float by, float radius) {
  return {[=](float x, float y) {
            const float ex = bx - ax, ey = by - ay, wx = x - ax, wy = y - ay;
            const float t = Mathf::Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
            return Hypot(wx - ex * t, wy - ey * t) - radius;
          },
          Box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)}.Grown(
              std::max(radius, 0.0f))};
}
// Any simple polygon, convex or not, its corners in either winding order.
Shape Polygon(std::vector<Vector2> points) {
  struct Edge {
    Vector2 a, b;
    float ex, ey, length2;
    Box box;
  };
  std::vector<Edge> edges;
  Box box{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vector2 a = points[i], b = points[j];
    const float ex = b.x - a.x, ey = b.y - a.y;
    edges.push_back({a,
                     b,
                     ex,
                     ey,
                     ex * ex + ey * ey,
                     {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}});
    box = {std::min(box.x0, a.x), std::min(box.y0, a.y), std::max(box.x1, a.x), std::max(box.y1, a.y)};
  }
  return {[edges = std::move(edges)](float x, float y) {
            float nearest = std::numeric_limits<float>::max();
            bool inside = false;
            for (const Edge& e : edges) {
              const float wx = x - e.a.x, wy = y - e.a.y;
              // An edge whose box is farther than the nearest edge so far cannot be nearer.
              if (e.box.Gap(x, y) < nearest + kSlack) {
                const float t = Mathf::Clamp01((wx * e.ex + wy * e.ey) / e.length2);
                nearest = std::min(nearest, Hypot(wx - e.ex * t, wy - e.ey * t));
              }
              if ((e.a.y > y) != (e.b.y > y) && x < e.a.x + (y - e.a.y) * e.ex / e.ey) inside = !inside;
            }
            return inside ? -nearest : nearest;
          },
          box};
}
// A band of that width along a circle, opening towards +x by halfAngle degrees each way, round ends.
Shape Arc(float cx, float cy, float r, float halfAngle, float width) {
  const float a = halfAngle * Mathf::Deg2Rad;
  const float endX = r * std::cos(a), endY = r * std::sin(a);
  return {[=](float x, float y) {
            const float px = x - cx, py = std::fabs(y - cy);
            if (std::atan2(py, px) <= a) return std::fabs(Hypot(px, py) - r) - width * 0.5f;
            return Hypot(px - endX, py - endY) - width * 0.5f;
          },
          Around(cx, cy, std::max(r + width * 0.5f, 0.0f))};
}
// A five-pointed star of outer radius r, point up. Its edge runs by angle, so near the centre its
// distance changes faster than the point moves: it is painted pixel by pixel.
Shape Star(float cx, float cy, float r) {
  return {[=](float x, float y) {
            const float inner = r * 0.45f;
            const float angle = std::atan2(x - cx, -(y - cy));
            const float sector = 2.0f * Mathf::PI / 5.0f;
            float a = std::fmod(angle + 2.0f * Mathf::PI, sector) / sector;
            a = std::fabs(a - 0.5f) * 2.0f;
            const float edge = Mathf::Lerp(inner, r, a);
            return Hypot(x - cx, y - cy) - edge;
          },
          Around(cx, cy, std::max(r, 0.0f)), std::numeric_limits<float>::infinity()};
}

std::uint8_t ToByte(float v) {
  // std::lround of a value in [0, 255]: adding a half is exact in double, and truncation floors it.
  return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

// Paints shapes in order, each over what lies below, with edges anti-aliased across one pixel: a
// pixel takes 0.5 minus its distance as coverage. Blocks of pixels beyond the shape's box, or that
// the distance at the block's centre and the shape's steepness show to lie wholly outside (coverage
// 0), are skipped, and those wholly inside (coverage 1) are painted without measuring each pixel,
// so only the edges cost a distance per pixel; every pixel comes out as measuring each one would
// make it.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), Color::clear()) {}

  void Fill(const Shape& shape, Color color) {
    Fill(shape, [color](float, float) { return color; });
  }
  template <class ColorAt>
  void Fill(const Shape& shape, const ColorAt& colorAt) {
    Block(shape, colorAt, 0, 0, width_, height_);
  }

  // Keeps only what lies inside the shape, its edge anti-aliased as a fill's is.
  void Clip(const Shape& shape) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const float coverage = Mathf::Clamp01(0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        pixels_[static_cast<std::size_t>(y * width_ + x)].a *= coverage;
      }
    }
  }

  std::shared_ptr<Sprite> ToSprite(std::string name) const {
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    std::uint8_t* out = bytes.data();
    // Runs of one colour (clear surroundings, flat faces) reuse the bytes of the pixel before.
    Color last = Color::clear();
    std::uint8_t lastBytes[4] = {0, 0, 0, 0};
    for (const Color& c : pixels_) {
      if (!Same(c, last)) {
        last = c;
        lastBytes[0] = ToByte(Mathf::Clamp01(c.r) * 255.0f);
        lastBytes[1] = ToByte(Mathf::Clamp01(c.g) * 255.0f);
        lastBytes[2] = ToByte(Mathf::Clamp01(c.b) * 255.0f);
        lastBytes[3] = ToByte(Mathf::Clamp01(c.a) * 255.0f);
      }
      std::memcpy(out, lastBytes, 4);
      out += 4;
    }
    return std::make_shared<Sprite>(std::move(name), width_, height_, std::move(bytes));
  }

 private:
  // Blocks this small are measured pixel by pixel.
  static constexpr int kSmallestBlock = 4;

  template <class ColorAt>
  void Block(const Shape& shape, const ColorAt& colorAt, int x0, int y0, int x1, int y1) {
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // A block of pixel centres wholly beyond the shape's box by half a pixel is left uncovered.
    const float gapX = std::max(shape.box.x0 - (static_cast<float>(x1) - 0.5f),
                                static_cast<float>(x0) + 0.5f - shape.box.x1);
    const float gapY = std::max(shape.box.y0 - (static_cast<float>(y1) - 0.5f),
                                static_cast<float>(y0) + 0.5f - shape.box.y1);
    if (std::max(gapX, gapY) >= 0.5f + kSlack) return;
    if (w <= kSmallestBlock && h <= kSmallestBlock) {
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
          const float coverage = Mathf::Clamp01(0.5f - shape(px, py));
          if (coverage > 0.0f) Blend(x, y, colorAt(px, py), coverage);
        }
      }
      return;
    }
    // How far the distance can have moved from the block's middle at its farthest pixel centre.
    const float reach =
        shape.steepness * Hypot(static_cast<float>(w - 1) * 0.5f, static_cast<float>(h - 1) * 0.5f);
    const float middle = std::isfinite(reach)
                             ? shape(static_cast<float>(x0 + x1) * 0.5f, static_cast<float>(y0 + y1) * 0.5f)
                             : 0.0f;
    if (middle - reach >= 0.5f + kSlack) return;
    if (middle + reach <= -0.5f - kSlack) {
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          Blend(x, y, colorAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 1.0f);
        }
      }
      return;
    }
    const int mx = x0 + w / 2, my = y0 + h / 2;
    Block(shape, colorAt, x0, y0, mx, my);
    Block(shape, colorAt, mx, y0, x1, my);
    Block(shape, colorAt, x0, my, mx, y1);
    Block(shape, colorAt, mx, my, x1, y1);
  }

  // Bit for bit, so that a remembered result is the one the same sums would give.
  static bool Same(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof(Color)) == 0; }

  void Blend(int x, int y, Color src, float coverage) {
    src.a *= coverage;
    Color& dst = pixels_[static_cast<std::size_t>(y * width_ + x)];
    // A flat fill over a flat ground repeats one blend; it is worked out once.
    if (Same(src, lastSrc_) && Same(dst, lastDst_)) {
      dst = lastOut_;
      return;
    }
    lastSrc_ = src;
    lastDst_ = dst;
    const float outA = src.a + dst.a * (1.0f - src.a);
    if (outA > 0.0f) {
      auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.0f - src.a)) / outA; };
      dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    }
    lastOut_ = dst;
  }

  int width_;
  int height_;
  std::vector<Color> pixels_;  // rows from the top
  // The last blend: what was laid over what, and what came of it. A clear source over clear ground
  // stays clear, so that is where it starts.
  Color lastSrc_ = Color::clear();
  Color lastDst_ = Color::clear();
  Color lastOut_ = Color::clear();
};

struct TierColors {
  Color base;
  Color light;
  Color dark;
};

TierColors ColorsOf(Constants::Ranks tier) {
  using palette::Hex;
  switch (tier) {
    case Constants::Ranks::Bronze:
      return {Hex(0xD9874A), Hex(0xF2B27E), Hex(0x9C5A2B)};
    case Constants::Ranks::Silver:
      return {Hex(0xC9D3DE), Hex(0xF2F6FA), Hex(0x8C99A8)};
    case Constants::Ranks::Gold:
      return {palette::CoinGold, Hex(0xFFE38A), palette::CoinRim};
    case Constants::Ranks::Platinum:
      return {Hex(0x7FE3D4), Hex(0xC8FFF6), Hex(0x2FA899)};
    case Constants::Ranks::Diamond:
      return {Hex(0x6EC8FF), Hex(0xD2F0FF), Hex(0x2D7FF9)};
    case Constants::Ranks::Challenger:
      return {Hex(0xB57CFF), Hex(0xFFB3E0), Hex(0x7B3FD0)};
  }
  return {Hex(0xD9874A), Hex(0xF2B27E), Hex(0x9C5A2B)};
}

int Clamped(int size, int least) {
  return std::max(size, least);
}

// Icons are drawn on a 128-pixel grid and scaled to their size.
constexpr float kIconGrid = 128.0f;

// A soft dark edge, a little lower than the picture so it reads as lifted, then the white picture.
// Gaps narrower than the edge inside the picture fill with the dark, which draws its inner lines.
std::shared_ptr<Sprite> PaintIcon(const char* name, int size, const std::function<Shape(float u)>& picture,
                                  const std::function<void(Canvas&, float u)>& overlay = nullptr) {
  size = Clamped(size, 16);
  const float u = static_cast<float>(size) / kIconGrid;
  const Shape shape = picture(u);
  const float grow = 5.0f * u, soft = std::max(1.0f, 6.0f * u), drop = 2.0f * u;
  Canvas canvas(size, size);
  const Shape edge{[&](float x, float y) { return (shape(x, y - drop) - grow) / soft; }, Box{},
                   shape.steepness / soft};
  canvas.Fill(edge, palette::Hex(0x1A1A2E, 0.55f));
  canvas.Fill(shape, palette::White);
  if (overlay) overlay(canvas, u);
  return canvas.ToSprite(name);
}

// Points of the 128 grid, scaled.
std::vector<Vector2> Scaled(std::initializer_list<Vector2> points, float u) {
  std::vector<Vector2> out;
  for (Vector2 p : points) out.push_back(p * u);
  return out;
}

// Shifted right so that the speaker with its waves or its cross sits in the middle.
constexpr float kSpeakerShift = 7.0f;

Shape Speaker(float u) {
  const float o = kSpeakerShift;
  const Shape body = RoundedRect((20 + o) * u, 50 * u, (42 + o) * u, 78 * u, 4 * u);
  const Shape cone =
      Grow(Polygon(Scaled({{36 + o, 50}, {62 + o, 30}, {62 + o, 98}, {36 + o, 78}}, u)), 3 * u);
  return Union(body, cone);
}

Shape NameTag(float u) {
  Shape tag = Grow(Polygon(Scaled({{40, 38}, {108, 38}, {108, 90}, {40, 90}, {18, 64}}, u)), 5 * u);
  tag = Subtract(tag, Circle(34 * u, 64 * u, 6 * u));
  tag = Subtract(tag, Segment(54 * u, 56 * u, 94 * u, 56 * u, 4 * u));
  return Subtract(tag, Segment(54 * u, 73 * u, 80 * u, 73 * u, 4 * u));
}

// The stroke that marks a switched-off setting, corner to corner.
Shape StrikeThrough(Shape picture, float u) {
  const float ax = 22 * u, ay = 22 * u, bx = 106 * u, by = 106 * u;
  return Union(Subtract(picture, Segment(ax, ay, bx, by, 11 * u)), Segment(ax, ay, bx, by, 5 * u));
}

}  // namespace

std::shared_ptr<Sprite> BuildTrophySprite(Constants::Ranks tier, int size) {
  size = Clamped(size, 16);
  const float s = static_cast<float>(size) / 256.0f;
  const TierColors c = ColorsOf(tier);
  Canvas canvas(size, size);
  auto px = [s](float v) { return v * s; };
  // A soft ink outline first, so the trophy reads on any background.
  const Shape cup = Subtract(Circle(px(128), px(92), px(74)), RoundedRect(px(40), px(0), px(216), px(80), px(1)));
  const Shape rim = RoundedRect(px(50), px(58), px(206), px(84), px(10));
  const Shape bowl = Union(cup, rim);
  const Shape handles = Union(Ring(px(58), px(110), px(30), px(14)), Ring(px(198), px(110), px(30), px(14)));
  const Shape stem = RoundedRect(px(112), px(160), px(144), px(200), px(6));
  const Shape base = RoundedRect(px(72), px(196), px(184), px(232), px(12));
  const Shape all = Union(Union(bowl, handles), Union(stem, base));
  canvas.Fill(Grow(all, px(6)), palette::Ink);
  canvas.Fill(handles, c.dark);
  canvas.Fill(Union(stem, base), c.dark);
  canvas.Fill(RoundedRect(px(80), px(198), px(176), px(214), px(8)), c.base);
  canvas.Fill(bowl, [&](float, float y) { return Color::Lerp(c.light, c.base, (y - px(58)) / px(110)); });
  canvas.Fill(RoundedRect(px(76), px(90), px(92), px(140), px(8)), palette::Shade(c.light, 0.5f));
  canvas.Fill(Star(px(136), px(116), px(34)), palette::Shade(c.dark, -0.05f));
  if (tier == Constants::Ranks::Challenger) canvas.Fill(Star(px(136), px(116), px(18)), palette::Yellow);
  return canvas.ToSprite(fmt::format("Trophy {}", Constants::RankName(tier)));
}

std::shared_ptr<Sprite> BuildDotSprite(bool filled, int size) {
  size = Clamped(size, 4);
  const float h = static_cast<float>(size) * 0.5f;
  Canvas canvas(size, size);
  if (filled) {
    canvas.Fill(Circle(h, h, h - 1.0f), palette::White);
  } else {
    const float width = std::max(2.0f, static_cast<float>(size) * 0.12f);
    canvas.Fill(Ring(h, h, h - 1.0f - width * 0.5f, width), palette::White);
  }
  return canvas.ToSprite(filled ? "Dot Filled" : "Dot Empty");
}

std::shared_ptr<Sprite> BuildBadgeSprite(int size) {
  size = Clamped(size, 8);
  const float h = static_cast<float>(size) * 0.5f;
  Canvas canvas(size, size);
  canvas.Fill(Circle(h, h, h - 1.0f), palette::White);
  canvas.Fill(Circle(h, h, h - 1.0f - std::max(2.0f, static_cast<float>(size) * 0.08f)), palette::BadgeRed);
  return canvas.ToSprite("Badge");
}

std::shared_ptr<Sprite> BuildCoinIconSprite(int size) {
  size = Clamped(size, 8);
  const float h = static_cast<float>(size) * 0.5f;
  const float u = static_cast<float>(size) / 96.0f;
  Canvas canvas(size, size);
  canvas.Fill(Circle(h, h, h - 1.0f), palette::CoinRim);
  canvas.Fill(Circle(h, h - 3.0f * u, h - 8.0f * u), palette::CoinGold);
  canvas.Fill(Ring(h, h - 3.0f * u, h - 20.0f * u, 4.0f * u), palette::Shade(palette::CoinRim, 0.2f));
  canvas.Fill(Star(h, h - 3.0f * u, 16.0f * u), palette::Shade(palette::CoinGold, 0.45f));
  return canvas.ToSprite("Coin Icon");
}

// A bot's bean body in its pink with two big eyes, outlined in ink so it reads over sky and grass.
std::shared_ptr<Sprite> BuildBotIconSprite(int size) {
  size = Clamped(size, 16);
  const float u = static_cast<float>(size) / 96.0f;
  const Shape body = RoundedRect(24 * u, 10 * u, 72 * u, 88 * u, 24 * u);
  Canvas canvas(size, size);
  canvas.Fill(Grow(body, 5 * u), palette::Ink);
  canvas.Fill(body, palette::Pink);
  canvas.Fill(RoundedRect(24 * u, 70 * u, 72 * u, 88 * u, 12 * u), palette::Shade(palette::Pink, 0.18f));
  for (const float eye : {39.0f, 57.0f}) {
    canvas.Fill(Circle(eye * u, 36 * u, 9 * u), palette::White);
    canvas.Fill(Circle((eye + 1.5f) * u, 38 * u, 4.5f * u), palette::Ink);
  }
  return canvas.ToSprite("Bot Icon");
}

std::shared_ptr<Sprite> BuildJoystickBaseSprite(int size) {
  size = Clamped(size, 16);
  const float h = static_cast<float>(size) * 0.5f;
  const float width = std::max(3.0f, static_cast<float>(size) * 0.03f);
  Canvas canvas(size, size);
  canvas.Fill(Circle(h, h, h - 1.0f), palette::Hex(0xFFFFFF, 0.22f));
  canvas.Fill(Ring(h, h, h - 1.0f - width * 0.5f, width), palette::Hex(0xFFFFFF, 0.7f));
  return canvas.ToSprite("Joystick Base");
}

std::shared_ptr<Sprite> BuildJoystickKnobSprite(int size) {
  size = Clamped(size, 8);
  const float h = static_cast<float>(size) * 0.5f;
  Canvas canvas(size, size);
  canvas.Fill(Circle(h, h + static_cast<float>(size) * 0.03f, h - 1.0f - static_cast<float>(size) * 0.03f),
              palette::Hex(0xBDE3FF, 0.95f));
  canvas.Fill(Circle(h, h - static_cast<float>(size) * 0.03f, h - 1.0f - static_cast<float>(size) * 0.06f),
              palette::Hex(0xFFFFFF, 0.95f));
  return canvas.ToSprite("Joystick Knob");
}

std::shared_ptr<Sprite> BuildButtonSprite(ButtonStyle style, int width, int height) {
  const float radius = kButtonCornerRadius;
  const float edge = kButtonEdgeHeight;
  width = Clamped(width, 2 * kButtonCornerRadius + 2);
  height = Clamped(height, 2 * kButtonCornerRadius + kButtonEdgeHeight + 2);
  const Color face = style == ButtonStyle::Primary ? palette::PrimaryGreen : palette::SecondaryBlue;
  const Color bottom = style == ButtonStyle::Primary ? palette::PrimaryGreenEdge : palette::SecondaryBlueEdge;
  const float w = static_cast<float>(width), hgt = static_cast<float>(height);
  Canvas canvas(width, height);
  canvas.Fill(RoundedRect(0, 0, w, hgt, radius), bottom);
  canvas.Fill(RoundedRect(0, 0, w, hgt - edge, radius), face);
  // A soft sheen along the top of the face, kept clear of the centre so the face colour is exact there.
  canvas.Fill(RoundedRect(radius * 0.5f, 6.0f, w - radius * 0.5f, std::min(20.0f, hgt * 0.2f), 7.0f),
              palette::Hex(0xFFFFFF, 0.22f));
  auto sprite = canvas.ToSprite(style == ButtonStyle::Primary ? "Button Primary" : "Button Secondary");
  sprite->SetBorder({radius, radius + edge, radius, radius});
  return sprite;
}

std::shared_ptr<Sprite> BuildPanelSprite(int width, int height) {
  const float radius = kPanelCornerRadius;
  width = Clamped(width, 2 * kPanelCornerRadius + 2);
  height = Clamped(height, 2 * kPanelCornerRadius + 2);
  Canvas canvas(width, height);
  canvas.Fill(RoundedRect(0, 0, static_cast<float>(width), static_cast<float>(height), radius), palette::PanelWhite);
  auto sprite = canvas.ToSprite("Panel");
  sprite->SetBorder({radius, radius, radius, radius});
  return sprite;
}

std::shared_ptr<Sprite> BuildSoundOnIconSprite(int size) {
  return PaintIcon("Sound On Icon", size, [](float u) {
    const float cx = (60 + kSpeakerShift) * u, cy = 64 * u;
    return Union(Speaker(u), Union(Arc(cx, cy, 18 * u, 50, 8 * u), Arc(cx, cy, 32 * u, 50, 8 * u)));
  });
}

std::shared_ptr<Sprite> BuildSoundOffIconSprite(int size) {
  return PaintIcon("Sound Off Icon", size, [](float u) {
    const float cx = (84 + kSpeakerShift) * u, cy = 64 * u, arm = 12 * u;
    const Shape cross = Union(Segment(cx - arm, cy - arm, cx + arm, cy + arm, 5 * u),
                              Segment(cx - arm, cy + arm, cx + arm, cy - arm, 5 * u));
    return Union(Speaker(u), cross);
  });
}

std::shared_ptr<Sprite> BuildNamesOnIconSprite(int size) {
  return PaintIcon("Names On Icon", size, NameTag);
}

std::shared_ptr<Sprite> BuildNamesOffIconSprite(int size) {
  return PaintIcon("Names Off Icon", size, [](float u) { return StrikeThrough(NameTag(u), u); });
}

std::shared_ptr<Sprite> BuildSkinsIconSprite(int size) {
  return PaintIcon("Skins Icon", size, [](float u) {
    const Shape shirt = Grow(Polygon(Scaled({{47, 24},
                                             {28, 31},
                                             {14, 54},
                                             {28, 66},
                                             {37, 58},
                                             {37, 106},
                                             {91, 106},
                                             {91, 58},
                                             {100, 66},
                                             {114, 54},
                                             {100, 31},
                                             {81, 24}},
                                            u)),
                             2 * u);
    return Subtract(shirt, Circle(64 * u, 17 * u, 14 * u));
  });
}

std::shared_ptr<Sprite> BuildDailyRewardIconSprite(int size) {
  return PaintIcon("Daily Reward Icon", size, [](float u) {
    Shape box = Union(RoundedRect(20 * u, 44 * u, 108 * u, 62 * u, 5 * u),
                      RoundedRect(26 * u, 66 * u, 102 * u, 110 * u, 5 * u));
    // Thin gaps either side of the ribbon; the dark edge fills them.
    box = Subtract(box, Segment(55 * u, 40 * u, 55 * u, 114 * u, 1.5f * u));
    box = Subtract(box, Segment(73 * u, 40 * u, 73 * u, 114 * u, 1.5f * u));
    const Shape bow = Union(Union(Ring(52 * u, 32 * u, 9 * u, 6 * u), Ring(76 * u, 32 * u, 9 * u, 6 * u)),
                            Circle(64 * u, 39 * u, 5 * u));
    return Union(box, bow);
  });
}

std::shared_ptr<Sprite> BuildVideoIconSprite(int size) {
  const auto triangle = [](float u) {
    return Grow(Polygon(Scaled({{54, 46}, {54, 82}, {84, 64}}, u)), 3 * u);
  };
  return PaintIcon(
      "Video Icon", size, [](float u) { return RoundedRect(14 * u, 28 * u, 114 * u, 100 * u, 18 * u); },
      // The button's own blue, so the triangle reads as cut out on the button and still shows alone.
      [&](Canvas& canvas, float u) { canvas.Fill(triangle(u), palette::SecondaryBlue); });
}

namespace {

// A painted picture as it leaves the painter, kept for the life of the process so that every engine
// (a second arena load, a reloaded scene, the engines of tests and benchmarks) copies it instead of
// painting it again. Pixels, not a Sprite: a Sprite is an engine object and each engine owns its own.
struct Painting {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  SpriteBorder border;
  Vector2 pivot;
};

std::mutex paintingsMutex;
std::size_t paintedCount = 0;

std::map<std::string, std::shared_ptr<const Painting>, std::less<>>& Paintings() {
  static auto* paintings = new std::map<std::string, std::shared_ptr<const Painting>, std::less<>>();
  return *paintings;
}

// The engine's sprite under `name`: the process's painting of it, painted by `paint` the first time.
template <class Paint>
std::shared_ptr<Sprite> Painted(Engine& engine, std::string_view name, const Paint& paint) {
  return ContentCache::Of(engine).Get<Sprite>(name, [&] {
    std::shared_ptr<const Painting> painting;
    {
      std::lock_guard lock(paintingsMutex);
      if (auto at = Paintings().find(name); at != Paintings().end()) painting = at->second;
    }
    if (!painting) {
      const std::shared_ptr<Sprite> sprite = paint();
      painting =
          std::make_shared<const Painting>(Painting{sprite->name(), sprite->width(), sprite->height(),
                                                    sprite->pixels(), sprite->border(), sprite->pivot()});
      std::lock_guard lock(paintingsMutex);
      painting = Paintings().try_emplace(std::string(name), painting).first->second;
      ++paintedCount;
    }
    auto sprite =
        std::make_shared<Sprite>(painting->name, painting->width, painting->height, painting->pixels);
    sprite->SetBorder(painting->border);
    sprite->SetPivot(painting->pivot);
    return sprite;
  });
}

}  // namespace

std::size_t SpritesPainted() {
  std::lock_guard lock(paintingsMutex);
  return paintedCount;
}

std::shared_ptr<Sprite> TrophySprite(Engine& engine, Constants::Ranks tier) {
  return Painted(engine, fmt::format("Trophy {}", Constants::RankName(tier)),
                 [&] { return BuildTrophySprite(tier); });
}
std::shared_ptr<Sprite> DotSprite(Engine& engine, bool filled) {
  return Painted(engine, filled ? "Dot Filled" : "Dot Empty", [&] { return BuildDotSprite(filled); });
}
std::shared_ptr<Sprite> BadgeSprite(Engine& engine) {
  return Painted(engine, "Badge", [] { return BuildBadgeSprite(); });
}
std::shared_ptr<Sprite> CoinIconSprite(Engine& engine) {
  return Painted(engine, "Coin Icon", [] { return BuildCoinIconSprite(); });
}
std::shared_ptr<Sprite> BotIconSprite(Engine& engine) {
  return Painted(engine, "Bot Icon", [] { return BuildBotIconSprite(); });
}
std::shared_ptr<Sprite> JoystickBaseSprite(Engine& engine) {
  return Painted(engine, "Joystick Base", [] { return BuildJoystickBaseSprite(); });
}
std::shared_ptr<Sprite> JoystickKnobSprite(Engine& engine) {
  return Painted(engine, "Joystick Knob", [] { return BuildJoystickKnobSprite(); });
}
std::shared_ptr<Sprite> ButtonSprite(Engine& engine, ButtonStyle style) {
  return Painted(engine, style == ButtonStyle::Primary ? "Button Primary" : "Button Secondary",
                 [&] { return BuildButtonSprite(style); });
}
std::shared_ptr<Sprite> PanelSprite(Engine& engine) {
  return Painted(engine, "Panel", [] { return BuildPanelSprite(); });
}

std::shared_ptr<Sprite> SoundOnIconSprite(Engine& engine) {
  return Painted(engine, "Sound On Icon", [] { return BuildSoundOnIconSprite(); });
}
std::shared_ptr<Sprite> SoundOffIconSprite(Engine& engine) {
  return Painted(engine, "Sound Off Icon", [] { return BuildSoundOffIconSprite(); });
}
std::shared_ptr<Sprite> NamesOnIconSprite(Engine& engine) {
  return Painted(engine, "Names On Icon", [] { return BuildNamesOnIconSprite(); });
}
std::shared_ptr<Sprite> NamesOffIconSprite(Engine& engine) {
  return Painted(engine, "Names Off Icon", [] { return BuildNamesOffIconSprite(); });
}
std::shared_ptr<Sprite> SkinsIconSprite(Engine& engine) {
  return Painted(engine, "Skins Icon", [] { return BuildSkinsIconSprite(); });
}
std::shared_ptr<Sprite> DailyRewardIconSprite(Engine& engine) {
  return Painted(engine, "Daily Reward Icon", [] { return BuildDailyRewardIconSprite(); });
}
std::shared_ptr<Sprite> VideoIconSprite(Engine& engine) {
  return Painted(engine, "Video Icon", [] { return BuildVideoIconSprite(); });
}

namespace {
constexpr int kRoundButtonSize = 180;

std::shared_ptr<Sprite> RoundFaceSprite(Engine& engine, RoundFace face) {
  if (face == RoundFace::Lit) {
    return Painted(engine, "Round Button", [] {
      return BuildButtonSprite(ButtonStyle::Secondary, kRoundButtonSize, kRoundButtonSize);
    });
  }
  return Painted(engine, "Round Button Off", [] {
    auto sprite = BuildButtonSprite(ButtonStyle::Secondary, kRoundButtonSize, kRoundButtonSize);
    std::vector<std::uint8_t> pixels = sprite->pixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      const float grey = 0.3f * pixels[i] + 0.59f * pixels[i + 1] + 0.11f * pixels[i + 2];
      pixels[i] = pixels[i + 1] = pixels[i + 2] = ToByte(std::min(255.0f, grey * 0.6f + 80));
    }
    sprite->SetPixels(std::move(pixels));
    return sprite;
  });
}
}  // namespace

std::shared_ptr<Sprite> RoundIconButtonSprite(Engine& engine, std::string_view name, const std::shared_ptr<Sprite>& icon,
                                              RoundFace faceKind) {
  const std::shared_ptr<Sprite> face = RoundFaceSprite(engine, faceKind);
  return Painted(engine, name, [&] {
    const int w = face->width();
    const int h = face->height();
    std::vector<std::uint8_t> pixels = face->pixels();
    const int size = std::min(w, h) * 2 / 3;
    const int left = (w - size) / 2;
    const int top = (h - size) / 2 - kButtonEdgeHeight / 2;
    const auto& from = icon->pixels();
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const int sx = std::min(icon->width() - 1, x * icon->width() / size);
        const int sy = std::min(icon->height() - 1, y * icon->height() / size);
        const std::size_t src = 4 * static_cast<std::size_t>(sy * icon->width() + sx);
        const std::size_t dst = 4 * static_cast<std::size_t>((top + y) * w + left + x);
        if (dst + 3 >= pixels.size() || src + 3 >= from.size()) continue;
        const float a = static_cast<float>(from[src + 3]) / 255.0f;
        for (int c = 0; c < 3; ++c) pixels[dst + c] = ToByte(from[src + c] * a + pixels[dst + c] * (1 - a));
      }
    }
    auto sprite = std::make_shared<Sprite>(std::string(name), w, h, std::move(pixels));
    sprite->SetBorder(face->border());
    return sprite;
  });
}

// The daily reward calendar's pictures.

namespace {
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

// One coin seen face on, the star on its face, on the 96 grid of the coin icon scaled by u.
void PaintCoin(Canvas& canvas, float cx, float cy, float r) {
  canvas.Fill(Circle(cx, cy, r + 3.0f), palette::Shade(palette::CoinRim, -0.35f));
  canvas.Fill(Circle(cx, cy, r), palette::CoinRim);
  canvas.Fill(Circle(cx, cy - r * 0.08f, r * 0.83f), palette::CoinGold);
  canvas.Fill(Ring(cx, cy - r * 0.08f, r * 0.58f, r * 0.08f), palette::Shade(palette::CoinRim, 0.2f));
  canvas.Fill(Star(cx, cy - r * 0.08f, r * 0.36f), palette::Shade(palette::CoinGold, 0.45f));
}
}  // namespace

std::shared_ptr<Sprite> BuildCoinPileSprite(int size) {
  size = Clamped(size, 32);
  const float u = static_cast<float>(size) / 256.0f;
  Canvas canvas(size, size);
  // Back to front: two coins behind, three in front, the middle one highest.
  PaintCoin(canvas, 84 * u, 112 * u, 54 * u);
  PaintCoin(canvas, 172 * u, 112 * u, 54 * u);
  PaintCoin(canvas, 62 * u, 178 * u, 54 * u);
  PaintCoin(canvas, 194 * u, 178 * u, 54 * u);
  PaintCoin(canvas, 128 * u, 150 * u, 64 * u);
  // A glint on the top coin.
  canvas.Fill(Star(166 * u, 64 * u, 22 * u), palette::White);
  return canvas.ToSprite("Coin Pile");
}

// A bean character in the rarity's colour, the game's own silhouette, with sparkles around it:
// the promise of a new look.
std::shared_ptr<Sprite> BuildSkinPrizeSprite(SkinType rarity, int size) {
  size = Clamped(size, 32);
  const float u = static_cast<float>(size) / 256.0f;
  const Color body = RarityColor(rarity);
  const Shape bean = RoundedRect(70 * u, 40 * u, 186 * u, 226 * u, 58 * u);
  Canvas canvas(size, size);
  canvas.Fill(Grow(bean, 9 * u), palette::Ink);
  canvas.Fill(bean, body);
  // The lighter belly and the darker legs band give the body its roundness.
  canvas.Fill(RoundedRect(92 * u, 130 * u, 164 * u, 204 * u, 34 * u), palette::Shade(body, 0.25f));
  canvas.Fill(RoundedRect(70 * u, 196 * u, 186 * u, 226 * u, 22 * u), palette::Shade(body, -0.2f));
  for (const float eye : {104.0f, 152.0f}) {
    canvas.Fill(Circle(eye * u, 92 * u, 20 * u), palette::White);
    canvas.Fill(Circle((eye + 3) * u, 96 * u, 10 * u), palette::Ink);
  }
  const int sparkles = static_cast<int>(rarity) + 1;
  const Vector2 at[] = {{214, 56}, {40, 92}, {222, 170}};
  for (int i = 0; i < sparkles; ++i) {
    canvas.Fill(Star(at[i].x * u, at[i].y * u, 30 * u), palette::Ink);
    canvas.Fill(Star(at[i].x * u, at[i].y * u, 24 * u), palette::Yellow);
  }
  return canvas.ToSprite(fmt::format("Skin Prize {}", RarityName(rarity)));
}

// A day of the calendar: a pale card, or on the day on offer a golden one with a thick rim.
std::shared_ptr<Sprite> BuildDayCellSprite(bool selected, int width, int height) {
  constexpr float radius = 28;
  const float rim = selected ? 12.0f : 6.0f;
  width = Clamped(width, 2 * 40 + 2);
  height = Clamped(height, 2 * 40 + 2);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas canvas(width, height);
  canvas.Fill(RoundedRect(0, 0, w, h, radius), selected ? palette::CoinRim : palette::SkyHorizon);
  canvas.Fill(RoundedRect(rim, rim, w - rim, h - rim, radius - rim * 0.5f),
              selected ? palette::Hex(0xFFE38A) : palette::Hex(0xEEF7FF));
  auto sprite = canvas.ToSprite(selected ? "Day Cell Selected" : "Day Cell");
  sprite->SetBorder({40, 40, 40, 40});
  return sprite;
}

// A green disc with a white tick, ringed in white and ink so that it reads over any card.
std::shared_ptr<Sprite> BuildClaimedMarkSprite(int size) {
  size = Clamped(size, 16);
  const float u = static_cast<float>(size) / 96.0f;
  const float h = static_cast<float>(size) * 0.5f;
  Canvas canvas(size, size);
  canvas.Fill(Circle(h, h, h - 1.0f), palette::Ink);
  canvas.Fill(Circle(h, h, h - 4.0f * u), palette::White);
  canvas.Fill(Circle(h, h, h - 10.0f * u), palette::PrimaryGreen);
  canvas.Fill(Union(Segment(28 * u, 50 * u, 42 * u, 64 * u, 6 * u), Segment(42 * u, 64 * u, 70 * u, 34 * u, 6 * u)),
              palette::White);
  return canvas.ToSprite("Claimed Mark");
}

std::shared_ptr<Sprite> ClaimedMarkSprite(Engine& engine) {
  return Painted(engine, "Claimed Mark", [] { return BuildClaimedMarkSprite(); });
}

std::shared_ptr<Sprite> CoinPileSprite(Engine& engine) {
  return Painted(engine, "Coin Pile", [] { return BuildCoinPileSprite(); });
}

std::shared_ptr<Sprite> SkinPrizeSprite(Engine& engine, SkinType rarity) {
  return Painted(engine, fmt::format("Skin Prize {}", RarityName(rarity)),
                 [&] { return BuildSkinPrizeSprite(rarity); });
}

std::shared_ptr<Sprite> DayCellSprite(Engine& engine, bool selected) {
  return Painted(engine, selected ? "Day Cell Selected" : "Day Cell", [&] { return BuildDayCellSprite(selected); });
}

std::shared_ptr<Sprite> BuildShineSprite(int width, int height) {
  width = Clamped(width, 16);
  height = Clamped(height, 16);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Leaning right: the top of each band lies a third of the picture's width right of its bottom.
  const float lean = w / 3.0f;
  auto band = [&](float left, float right) {
    return Polygon({{left + lean, 0}, {right + lean, 0}, {right, h}, {left, h}});
  };
  Canvas canvas(width, height);
  canvas.Fill(band(w * 0.06f, w * 0.40f), palette::Hex(0xFFFFFF, 0.55f));
  canvas.Fill(band(w * 0.48f, w * 0.60f), palette::Hex(0xFFFFFF, 0.45f));
  return canvas.ToSprite("Shine");
}

std::shared_ptr<Sprite> BuildRateStarSprite(int size) {
  size = Clamped(size, 16);
  const float h = static_cast<float>(size) * 0.5f;
  const float u = static_cast<float>(size) / 128.0f;
  Canvas canvas(size, size);
  canvas.Fill(Star(h, h + 4 * u, h - 2 * u), palette::CoinRim);
  canvas.Fill(Star(h, h + 2 * u, h - 14 * u), palette::Yellow);
  return canvas.ToSprite("Rate Star");
}

std::shared_ptr<Sprite> ShineSprite(Engine& engine) {
  return Painted(engine, "Shine", [] { return BuildShineSprite(); });
}

std::shared_ptr<Sprite> RateStarSprite(Engine& engine) {
  return Painted(engine, "Rate Star", [] { return BuildRateStarSprite(); });
}

}  // namespace content

namespace content {

namespace {

Shape Ellipse(float cx, float cy, float rx, float ry) {
  std::vector<Vector2> points;
  constexpr int kCorners = 48;
  for (int i = 0; i < kCorners; ++i) {
    const float a = 2 * Mathf::PI * static_cast<float>(i) / kCorners;
    points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return Polygon(std::move(points));
}

// A hexagon seen from the game's camera: pointy sides left and right, squashed top to bottom.
Shape FlatHex(float cx, float cy, float r) {
  std::vector<Vector2> points;
  for (int i = 0; i < 6; ++i) {
    const float a = Mathf::PI / 3 * static_cast<float>(i);
    points.push_back({cx + r * std::cos(a), cy + r * 0.58f * std::sin(a)});
  }
  return Polygon(std::move(points));
}

// A chubby bean in a colour with two big eyes, standing with its feet at (cx, feet).
void PaintBean(Canvas& canvas, float cx, float feet, float height, Color body) {
  const float w = height * 0.62f;
  const Shape bean = RoundedRect(cx - w / 2, feet - height, cx + w / 2, feet, w * 0.48f);
  canvas.Fill(Ellipse(cx, feet, w * 0.6f, w * 0.16f), palette::Hex(0x1A1A2E, 0.25f));
  canvas.Fill(Grow(bean, height * 0.05f), palette::Ink);
  canvas.Fill(bean, body);
  canvas.Fill(RoundedRect(cx - w * 0.3f, feet - height * 0.45f, cx + w * 0.3f, feet - height * 0.12f, w * 0.25f),
              palette::Shade(body, 0.25f));
  for (const float side : {-1.0f, 1.0f}) {
    const float ex = cx + side * w * 0.2f, ey = feet - height * 0.7f;
    canvas.Fill(Circle(ex, ey, height * 0.11f), palette::White);
    canvas.Fill(Circle(ex + height * 0.02f, ey + height * 0.02f, height * 0.055f), palette::Ink);
  }
}

// A hexagon prism: its darker side band under a lighter top with an outline.
void PaintHexTile(Canvas& canvas, float cx, float cy, float r, Color body) {
  canvas.Fill(FlatHex(cx, cy + r * 0.28f, r), palette::Shade(body, -0.35f));
  canvas.Fill(FlatHex(cx, cy, r), palette::Shade(body, -0.15f));
  canvas.Fill(FlatHex(cx, cy, r * 0.86f), palette::Shade(body, 0.2f));
}

void PaintCrown(Canvas& canvas, float cx, float base, float width) {
  const float h = width * 0.7f, x0 = cx - width / 2, x1 = cx + width / 2;
  const Shape crown = Polygon({{x0, base},
                               {x0, base - h},
                               {x0 + width * 0.25f, base - h * 0.5f},
                               {cx, base - h * 1.1f},
                               {x1 - width * 0.25f, base - h * 0.5f},
                               {x1, base - h},
                               {x1, base}});
  canvas.Fill(Grow(crown, width * 0.06f), palette::CoinRim);
  canvas.Fill(crown, palette::CoinGold);
  canvas.Fill(Circle(cx, base - h * 0.3f, width * 0.09f), palette::BadgeRed);
  canvas.Fill(Star(x1 + width * 0.25f, base - h * 1.1f, width * 0.18f), palette::White);
}

void PaintClassic(Canvas& canvas, float w, float h) {
  const float cx = w / 2, top = h * 0.56f, rx = w * 0.36f, ry = h * 0.14f;
  canvas.Fill(Polygon({{cx - rx * 0.98f, top}, {cx + rx * 0.98f, top}, {cx + rx * 0.2f, h * 0.95f},
                       {cx - rx * 0.25f, h * 0.92f}}),
              palette::Rock);
  canvas.Fill(Polygon({{cx - rx * 0.2f, top}, {cx + rx * 0.98f, top}, {cx + rx * 0.2f, h * 0.95f}}),
              palette::Shade(palette::Rock, -0.15f));
  canvas.Fill(Ellipse(cx, top + ry * 0.25f, rx, ry), palette::Shade(palette::Grass, -0.2f));
  canvas.Fill(Ellipse(cx, top, rx, ry), palette::Grass);
  canvas.Fill(Ellipse(cx - rx * 0.15f, top - ry * 0.2f, rx * 0.7f, ry * 0.6f), palette::Shade(palette::Grass, 0.15f));
  PaintBean(canvas, cx - rx * 0.55f, top + ry * 0.1f, h * 0.2f, palette::Pink);
  PaintBean(canvas, cx + rx * 0.55f, top - ry * 0.15f, h * 0.19f, palette::Orange);
  PaintBean(canvas, cx + rx * 0.1f, top + ry * 0.45f, h * 0.24f, palette::PlayerBlue);
  // A bot flying off the edge, arms up.
  PaintBean(canvas, w * 0.9f, h * 0.36f, h * 0.15f, palette::Purple);
  canvas.Fill(Star(w * 0.8f, h * 0.2f, h * 0.06f), palette::Yellow);
}

void PaintHexagon(Canvas& canvas, float w, float h) {
  canvas.Fill(RoundedRect(0, h * 0.62f, w, h, 0), palette::Lava);
  canvas.Fill(RoundedRect(0, h * 0.62f, w, h * 0.66f, 0), palette::Shade(palette::Lava, 0.3f));
  const float r = w * 0.085f, dx = r * 1.5f, dy = r * 0.58f * 2;
  int n = 0;
  for (int row = 0; row < 4; ++row) {
    for (int col = -3; col <= 3; ++col) {
      ++n;
      const float x = w / 2 + dx * static_cast<float>(col);
      const float y = h * 0.3f + dy * static_cast<float>(row) + ((col & 1) ? dy / 2 : 0);
      if (n % 7 == 3 || n % 11 == 5) continue;  // holes where tiles sank
      PaintHexTile(canvas, x, y, r, n % 5 == 0 ? palette::Yellow : palette::Slime);
    }
  }
  PaintBean(canvas, w * 0.42f, h * 0.5f, h * 0.22f, palette::PlayerBlue);
  PaintBean(canvas, w * 0.66f, h * 0.38f, h * 0.18f, palette::Teal);
}

void PaintCrownChase(Canvas& canvas, float w, float h) {
  const float r = w * 0.08f, dx = r * 1.5f, dy = r * 0.58f * 2;
  for (int row = 0; row < 4; ++row) {
    for (int col = -3; col <= 3; ++col) {
      const float x = w / 2 + dx * static_cast<float>(col);
      const float y = h * 0.42f + dy * static_cast<float>(row) + ((col & 1) ? dy / 2 : 0);
      PaintHexTile(canvas, x, y, r, (row + col) % 3 == 0 ? palette::Rock : palette::Grass);
    }
  }
  PaintBean(canvas, w * 0.3f, h * 0.72f, h * 0.2f, palette::Pink);
  PaintBean(canvas, w * 0.72f, h * 0.68f, h * 0.2f, palette::Orange);
  PaintBean(canvas, w * 0.5f, h * 0.78f, h * 0.28f, palette::PlayerBlue);
  PaintCrown(canvas, w * 0.5f, h * 0.4f, h * 0.2f);
}

void PaintTilesBridge(Canvas& canvas, float w, float h) {
  canvas.Fill(RoundedRect(0, h * 0.45f, w, h, 0), palette::Water);
  canvas.Fill(RoundedRect(0, h * 0.45f, w, h * 0.5f, 0), palette::Shade(palette::Water, 0.35f));
  // Rows of square tiles running away from the viewer to the finish arch.
  constexpr int kRows = 5, kColumns = 4;
  const float nearY = h * 0.95f, farY = h * 0.38f;
  const auto yOf = [&](float t) { return nearY + (farY - nearY) * (1 - (1 - t) * (1 - t)); };
  const auto halfOf = [&](float t) { return w * (0.42f - 0.26f * t); };
  for (int row = kRows - 1; row >= 0; --row) {
    const float t0 = static_cast<float>(row) / kRows, t1 = static_cast<float>(row + 1) / kRows;
    const float gap = 0.08f;
    for (int col = 0; col < kColumns; ++col) {
      const float a = (static_cast<float>(col) + gap) / kColumns, b = (static_cast<float>(col) + 1 - gap) / kColumns;
      const float y0 = yOf(t0 + gap / kRows), y1 = yOf(t1 - gap / kRows);
      const auto x = [&](float t, float s) { return w / 2 + halfOf(t) * (2 * s - 1); };
      const bool safe = col == (row * 3 + 1) % kColumns;
      const Color face = safe && row < 3 ? palette::Slime : palette::Hex(0xEEF7FF);
      const std::vector<Vector2> top{{x(t0, a), y0}, {x(t0, b), y0}, {x(t1, b), y1}, {x(t1, a), y1}};
      std::vector<Vector2> side{{x(t0, a), y0}, {x(t0, b), y0}, {x(t0, b), y0 + h * 0.025f},
                                {x(t0, a), y0 + h * 0.025f}};
      canvas.Fill(Polygon(side), palette::Shade(face, -0.35f));
      canvas.Fill(Polygon(top), face);
    }
  }
  // The finish arch.
  const float archY = farY - h * 0.02f, half = halfOf(1) + w * 0.03f;
  canvas.Fill(Subtract(Ring(w / 2, archY, half, h * 0.05f), RoundedRect(0, archY, w, h, 0)), palette::Pink);
  canvas.Fill(RoundedRect(w / 2 - half - h * 0.025f, archY - h * 0.01f, w / 2 - half + h * 0.025f, archY + h * 0.06f, 3),
              palette::Pink);
  canvas.Fill(RoundedRect(w / 2 + half - h * 0.025f, archY - h * 0.01f, w / 2 + half + h * 0.025f, archY + h * 0.06f, 3),
              palette::Pink);
  PaintBean(canvas, w * 0.47f, h * 0.78f, h * 0.24f, palette::PlayerBlue);
  PaintBean(canvas, w * 0.62f, h * 0.6f, h * 0.16f, palette::Yellow);
}

}  // namespace

std::shared_ptr<Sprite> BuildArenaPictureSprite(std::string_view arena, int width, int height) {
  width = Clamped(width, 64);
  height = Clamped(height, 48);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  Canvas canvas(width, height);
  const Shape frame = RoundedRect(0, 0, w, h, 24 * w / kArenaPictureWidth);
  canvas.Fill(frame, [h](float, float y) {
    return Color::Lerp(palette::SkyTop, palette::SkyHorizon, Mathf::Clamp01(y / (h * 0.7f)));
  });
  canvas.Fill(Circle(w * 0.14f, h * 0.18f, h * 0.09f), palette::Hex(0xFFF3B0));
  canvas.Fill(Union(Circle(w * 0.66f, h * 0.16f, h * 0.06f), Circle(w * 0.72f, h * 0.13f, h * 0.08f)),
              palette::Hex(0xFFFFFF, 0.85f));
  if (arena == "hexagon") {
    PaintHexagon(canvas, w, h);
  } else if (arena == "crown") {
    PaintCrownChase(canvas, w, h);
  } else if (arena == "tiles") {
    PaintTilesBridge(canvas, w, h);
  } else {
    PaintClassic(canvas, w, h);
  }
  canvas.Clip(frame);
  return canvas.ToSprite(fmt::format("Arena Picture {}", arena));
}

std::shared_ptr<Sprite> BuildArenaCardsIconSprite(int size) {
  return PaintIcon("Arena Cards Icon", size, [](float u) {
    Shape cards = RoundedRect(22 * u, 22 * u, 58 * u, 58 * u, 9 * u);
    cards = Union(cards, RoundedRect(70 * u, 22 * u, 106 * u, 58 * u, 9 * u));
    cards = Union(cards, RoundedRect(22 * u, 70 * u, 58 * u, 106 * u, 9 * u));
    return Union(cards, RoundedRect(70 * u, 70 * u, 106 * u, 106 * u, 9 * u));
  });
}

std::shared_ptr<Sprite> ArenaPictureSprite(Engine& engine, std::string_view arena) {
  return Painted(engine, fmt::format("Arena Picture {}", arena), [&] { return BuildArenaPictureSprite(arena); });
}

std::shared_ptr<Sprite> ArenaCardsIconSprite(Engine& engine) {
  return Painted(engine, "Arena Cards Icon", [] { return BuildArenaCardsIconSprite(); });
}

}  // namespace content
