#pragma once
// The smaller pictures a smoothly filtered texture is drawn from at a distance, made on the CPU.
// A driver's own mipmap generation runs a blit per level, and a software renderer compiles that
// blit the first time it is used: 80-100 ms on the frame that shows the first pictures. A box
// filter over 2 x 2 texels is what drivers do for even sizes; an odd last row or column is folded
// into its neighbour, so no texel is dropped.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct MipLevel {
  int width = 1;
  int height = 1;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, RGBA8
};

// The level below an RGBA8 picture of `width` x `height`: half the size (at least 1 x 1), each
// texel the rounded mean of the texels it covers, channel by channel.
MipLevel NextMipLevel(std::span<const std::uint8_t> pixels, int width, int height);

// Every level below the picture down to 1 x 1 (none for a 1 x 1 picture).
std::vector<MipLevel> MipChain(std::span<const std::uint8_t> pixels, int width, int height);

// Uploads the picture and its chain into the bound GL_TEXTURE_2D as RGBA8, levels 0..n.
void UploadWithMips(std::span<const std::uint8_t> pixels, int width, int height);

}  // namespace platform
