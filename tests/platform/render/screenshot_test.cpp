// Screenshots and the renderer's view of the world: rows come out top first, PNGs read back as
// written, and the left-handed world lands in OpenGL's clip space with +X right and +Z away.

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"
#include "support/scratch_dir.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;

namespace {

// Each pixel says its own row and column, so any misplaced byte shows.
ScreenImage Numbered(int width, int height) {
  ScreenImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x),
                                               static_cast<std::uint8_t>(y * 16 + x), 255});
    }
  }
  return image;
}

TEST(ScreenshotTest, FlipPutsTheBottomRowOnTopForOddAndEvenHeights) {
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {2, 5}, {4, 4}}) {
    const ScreenImage original = Numbered(width, height);
    ScreenImage flipped = original;
    FlipRows(flipped);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
        const std::size_t from = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        for (int c = 0; c < 4; ++c) {
          ASSERT_EQ(flipped.pixels[at + c], original.pixels[from + c]) << width << "x" << height << " at " << x << "," << y;
        }
      }
    }
    FlipRows(flipped);
    EXPECT_EQ(flipped.pixels, original.pixels) << "flipping twice gives the picture back";
  }
}

TEST(ScreenshotTest, FlipLeavesAPictureOfTheWrongLengthAlone) {
  ScreenImage image = Numbered(3, 3);
  image.pixels.pop_back();
  const auto before = image.pixels;
  FlipRows(image);
  EXPECT_EQ(image.pixels, before);
}

TEST(ScreenshotTest, APngReadsBackAsWrittenInAFolderMadeForIt) {
  testing_support::ScratchDir dir("screenshot");
  Log log;
  log.SetEcho(false);
  const ScreenImage image = Numbered(7, 5);
  const auto path = dir / "shots/deeper/frame.png";
  ASSERT_TRUE(WritePng(path, image, log));
  int width = 0;
  int height = 0;
  int channels = 0;
  unsigned char* read = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(read, nullptr);
  const std::vector<std::uint8_t> pixels(read, read + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(read);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(pixels, image.pixels);
}

TEST(ScreenshotTest, WhatCannotBeWrittenIsRefusedWithOneLogLine) {
  testing_support::ScratchDir dir("screenshot");
  const auto blocker = dir / "file";
  ASSERT_TRUE(WritePng(blocker, Numbered(2, 2), *std::make_unique<Log>()));
  struct Case {
    const char* what;
    std::filesystem::path path;
    ScreenImage image;
  } cases[] = {
      {"no pixels", dir / "empty.png", ScreenImage{}},
      {"pixels short of the size", dir / "short.png", ScreenImage{4, 4, std::vector<std::uint8_t>(10)}},
      {"a folder where a file is", blocker / "inside.png", Numbered(2, 2)},
  };
  for (const Case& c : cases) {
    Log log;
    log.SetEcho(false);
    EXPECT_FALSE(WritePng(c.path, c.image, log)) << c.what;
    EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.what;
  }
}

// Where a world point lands in normalised device coordinates.
Vector3 Ndc(const Matrix4x4& cameraToWorld, Vector3 world) {
  const Matrix4x4 clip = GlRenderer::ProjectionMatrix(60, 0.5625f, 0.3f, 1000) * GlRenderer::ViewMatrix(cameraToWorld);
  const Vector4 p = clip * Vector4{world.x, world.y, world.z, 1};
  return {p.x / p.w, p.y / p.w, p.z / p.w};
}

TEST(RendererViewTest, PlusXIsRightPlusYIsUpAndPlusZIsAwayFromACameraLookingAlongPlusZ) {
  const Matrix4x4 camera = Matrix4x4::identity();
  const Vector3 ahead = Ndc(camera, {0, 0, 5});
  EXPECT_NEAR(ahead.x, 0, 1e-5);
  EXPECT_NEAR(ahead.y, 0, 1e-5);
  EXPECT_GT(ahead.z, -1);
  EXPECT_LT(ahead.z, 1);
  EXPECT_GT(Ndc(camera, {1, 0, 5}).x, 0.1f);
  EXPECT_GT(Ndc(camera, {0, 1, 5}).y, 0.1f);
  EXPECT_GT(Ndc(camera, {0, 0, 50}).z, ahead.z) << "further along +Z is deeper";
  const Vector4 behind = GlRenderer::ProjectionMatrix(60, 1, 0.3f, 1000) * GlRenderer::ViewMatrix(camera) *
                         Vector4{0, 0, -5, 1};
  EXPECT_LT(behind.w, 0) << "behind the camera is clipped away";
}

TEST(RendererViewTest, APlacedCameraSeesWhatItFacesAndIgnoresItsScale) {
  // Yawed right a quarter turn, the camera looks along +X; world +Z is then on its left.
  const Vector3 position{2, 3, 4};
  for (const Vector3 scale : {Vector3::one(), Vector3{2, 3, 0.5f}}) {
    const Matrix4x4 camera = Matrix4x4::TRS(position, Quaternion::Euler(0, 90, 0), scale);
    const Vector3 ahead = Ndc(camera, position + Vector3{10, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-4);
    EXPECT_NEAR(ahead.y, 0, 1e-4);
    EXPECT_LT(Ndc(camera, position + Vector3{10, 0, 2}).x, -0.05f);
    EXPECT_GT(Ndc(camera, position + Vector3{10, 2, 0}).y, 0.05f);
  }
}

TEST(RendererViewTest, TheFieldOfViewIsVerticalAndTheAspectWidensIt) {
  // A point on the top edge of a 60 degree view, 10 away, sits at tan(30) * 10 above the axis.
  const float edge = 10 * std::tan(30.0f * 3.14159265f / 180.0f);
  const Matrix4x4 view = GlRenderer::ViewMatrix(Matrix4x4::identity());
  const Vector4 top = GlRenderer::ProjectionMatrix(60, 0.5f, 0.3f, 1000) * view * Vector4{0, edge, 10, 1};
  EXPECT_NEAR(top.y / top.w, 1, 1e-4);
  const Vector4 side = GlRenderer::ProjectionMatrix(60, 0.5f, 0.3f, 1000) * view * Vector4{edge * 0.5f, 0, 10, 1};
  EXPECT_NEAR(side.x / side.w, 1, 1e-4);
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
