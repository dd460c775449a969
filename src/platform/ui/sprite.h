#pragma once
// Sprite: a named picture for images (icons, badges, panels), generated in code and shared. Pixels
// are optional RGBA8 rows from the top; a nine-slice border keeps a panel's corners unstretched.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector2.h"

namespace platform {

// Pixels kept unstretched at each edge when the sprite is drawn sliced.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite final : public Object {
 public:
  // A size below 1 becomes 1; pixels of the wrong length are dropped with a log line.
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> pixels = {});

  int width() const { return width_; }
  int height() const { return height_; }
  // Width over height.
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  // RGBA8, width * height * 4 bytes, top row first; empty when the sprite has no pixels (yet).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  bool hasPixels() const { return !pixels_.empty(); }
  // Refuses (with a log line) anything but width * height * 4 bytes; an empty vector clears.
  bool SetPixels(std::vector<std::uint8_t> pixels);
  // Rises whenever the pixels change, so that a painter can keep its texture until then.
  std::uint64_t version() const { return version_; }

  // The sprite's own anchor point, 0-1 from the bottom-left (default the centre).
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 pivot);
  const SpriteBorder& border() const { return border_; }
  // Negative edges become 0, and opposite edges never add up to more than the sprite.
  void SetBorder(SpriteBorder border);
  bool hasBorder() const { return border_ != SpriteBorder{}; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  Vector2 pivot_{0.5f, 0.5f};
  SpriteBorder border_;
};

}  // namespace platform
