/*
 * Reads the framebuffer back, turns it into a top-down opaque picture and writes it as PNG.
 * CaptureFramebuffer yields an empty image for a bad size, which WritePng then refuses with a log
 * line, so the two can be chained without a check between them.
 */
#include "platform/render/screenshot.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

void FlipRows(ScreenImage& image) {
  // Clamped before the cast, since a negative width would become a huge unsigned number.
  const std::size_t row = static_cast<std::size_t>(std::max(image.width, 0)) * 4;
  if (image.height <= 0 || image.pixels.size() != row * static_cast<std::size_t>(image.height)) return;
  // Rows are swapped from the outside in: with 5 rows, 0 and 4, then 1 and 3; the middle one
  // stays.
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * top),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>(row * bottom));
  }
}

ScreenImage CaptureFramebuffer(int width, int height) {
  ScreenImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Rows are packed without padding, matching the buffer sized above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  FlipRows(image);
  // The framebuffer's alpha is whatever blending left there; a screenshot is opaque.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

bool WritePng(const std::filesystem::path& path, const ScreenImage& image, Log& log) {
  // The writer reads height rows of width * 4 bytes from a bare pointer, so the buffer must match
  // exactly.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    log.Error(fmt::format("no picture to write to {}", path.string()));
    return false;
  }
  std::error_code error;
  // The error code keeps this call from throwing on a file system error; a folder that could not
  // be made shows up as a failed write below.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    log.Error(fmt::format("cannot write the screenshot {}", path.string()));
    return false;
  }
  return true;
}

}  // namespace platform
