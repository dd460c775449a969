#pragma once
// Screenshots: the frame just drawn read back from OpenGL and written as PNG. OpenGL counts rows
// from the bottom and PNG from the top, so the read-back is flipped on the way.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class Log;

// RGBA8 pixels, top row first.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Turns bottom-up rows into top-down ones (and back); a size that does not match is left alone.
void FlipRows(ScreenImage& image);
// The current read framebuffer's colour, opaque; empty when the size is not positive.
ScreenImage CaptureFramebuffer(int width, int height);
// Makes missing parent folders; one log line and false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const ScreenImage& image, Log& log);

}  // namespace platform
