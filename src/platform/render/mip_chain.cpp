/*
 * Halves an RGBA8 picture repeatedly on the CPU and hands each size to OpenGL. UploadWithMips
 * sends the full picture as level 0, while MipChain feeds each result of NextMipLevel back in as
 * the next source until 1 x 1 is reached. The target texture must already be bound, and the input
 * must hold width * height * 4 bytes, since its length is not consulted.
 */
#include "platform/render/mip_chain.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace platform {

MipLevel NextMipLevel(std::span<const std::uint8_t> pixels, int width, int height) {
  MipLevel level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.pixels.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height) * 4);
  // Source columns [x0, x1) feed destination column x; the last one also takes an odd leftover.
  auto span = [](int i, int size, int total) {
    // A width of 5 gives a level 2 wide: column 0 takes sources 0 and 1, column 1 takes 2, 3 and
    // 4. A side of 1 gives [0, 1).
    const int first = std::min(i * 2, total - 1);
    const int end = i == size - 1 ? total : std::min(first + 2, total);
    return std::pair{first, end};
  };
  for (int y = 0; y < level.height; ++y) {
    const auto [y0, y1] = span(y, level.height, height);
    for (int x = 0; x < level.width; ++x) {
      const auto [x0, x1] = span(x, level.width, width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* row = pixels.data() + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(width)) * 4;
        for (int sx = x0; sx < x1; ++sx) {
          for (int c = 0; c < 4; ++c) sum[c] += row[static_cast<std::size_t>(sx) * 4 + static_cast<std::size_t>(c)];
        }
      }
      const auto count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
      std::uint8_t* out =
          level.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(x)) * 4;
      // Adding half the count rounds to nearest: a sum of 10 over 4 texels gives 3, not 2.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return level;
}

std::vector<MipLevel> MipChain(std::span<const std::uint8_t> pixels, int width, int height) {
  std::vector<MipLevel> chain;
  int w = width;
  int h = height;
  std::span<const std::uint8_t> from = pixels;
  while (w > 1 || h > 1) {
    chain.push_back(NextMipLevel(from, w, h));
    w = chain.back().width;
    h = chain.back().height;
    // The span looks into the level just stored; it is read in full before the next push_back can
    // move the levels.
    from = chain.back().pixels;
  }
  return chain;
}

void UploadWithMips(std::span<const std::uint8_t> pixels, int width, int height) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const std::vector<MipLevel> chain = MipChain(pixels, width, height);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const MipLevel& level = chain[i];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // An 8 x 4 picture yields 4 x 2, 2 x 1 and 1 x 1, so the highest level is 3.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.size()));
}

}  // namespace platform
