#pragma once
// Texture: an RGBA8 picture for materials ("_MainTex"), generated in code and shared. Rows run from
// the top like a Sprite's; the renderer uploads it once and again only when version() rises.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"

namespace platform {

class Sprite;

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture final : public Object {
 public:
  // A size below 1 becomes 1. Without pixels (or with pixels of the wrong length, which are logged)
  // the texture starts opaque white, so a material that uses it still shows its colour.
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> pixels = {});
  // The sprite's pixels (white when it has none).
  static std::shared_ptr<Texture> FromSprite(const Sprite& sprite);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, top row first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Refuses (with a log line) anything but width * height * 4 bytes.
  bool SetPixels(std::vector<std::uint8_t> pixels);
  // (0, 0) is the top-left pixel. Outside the picture: reads clear, writes are logged and ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  std::uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

}  // namespace platform
