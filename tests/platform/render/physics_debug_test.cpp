// The physics debug view without a GL context: the line buffer the renderer uploads, and F3
// flipping the view through Input.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/gl_renderer.h"
#include "platform/testing/harness.h"
#include "platform/ui/input.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct VertexCase {
  std::string name;
  std::vector<PhysicsDebugLine> lines;
  std::vector<float> expected;
};

void PrintTo(const VertexCase& c, std::ostream* os) { *os << c.name; }

class DebugLineVertices : public ::testing::TestWithParam<VertexCase> {};

TEST_P(DebugLineVertices, TwoVerticesPerLineEachWithTheLinesColour) {
  const VertexCase& c = GetParam();
  const std::vector<float> got = GlRenderer::DebugLineVertices(c.lines);
  EXPECT_EQ(got, c.expected);
  EXPECT_EQ(got.size() % (2 * GlRenderer::kDebugLineVertexFloats), 0u);
}

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kSeeThroughGreen{0.0f, 0.5f, 0.0f, 0.25f};

INSTANTIATE_TEST_SUITE_P(
    Render, DebugLineVertices,
    ::testing::Values(
        VertexCase{"NoLines", {}, {}},
        VertexCase{"OneLine",
                   {{{1, 2, 3}, {-4, 5, -6}, kRed, nullptr}},
                   {1, 2, 3, 1, 0, 0, 1, -4, 5, -6, 1, 0, 0, 1}},
        VertexCase{"LinesKeepTheirOrderAndTheirOwnColours",
                   {{{0, 0, 0}, {1, 0, 0}, kRed, nullptr}, {{0, 1, 0}, {0, 1, 2}, kSeeThroughGreen, nullptr}},
                   {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1,  //
                    0, 1, 0, 0, 0.5f, 0, 0.25f, 0, 1, 2, 0, 0.5f, 0, 0.25f}},
        VertexCase{"ALineWithANaNEndIsLeftOut",
                   {{{0, kNaN, 0}, {1, 0, 0}, kRed, nullptr}, {{2, 2, 2}, {3, 3, 3}, kSeeThroughGreen, nullptr}},
                   {2, 2, 2, 0, 0.5f, 0, 0.25f, 3, 3, 3, 0, 0.5f, 0, 0.25f}},
        VertexCase{"ALineWithAnInfiniteEndIsLeftOut",
                   {{{2, 2, 2}, {3, 3, 3}, kRed, nullptr}, {{0, 0, 0}, {0, 0, -kInf}, kRed, nullptr}},
                   {2, 2, 2, 1, 0, 0, 1, 3, 3, 3, 1, 0, 0, 1}}),
    [](const ::testing::TestParamInfo<VertexCase>& info) { return info.param.name; });

TEST(PhysicsDebugView, TheBufferOfARealWorldHoldsEveryLineEndInOrder) {
  Harness harness;
  harness.RegisterScene(0, [](Engine& engine) {
    GameObject& crate = engine.CreateGameObject("crate");
    crate.transform().SetPosition({3.0f, 1.0f, -2.0f});
    crate.AddComponent<BoxCollider>();
  });
  harness.LoadScene(0);
  const std::vector<PhysicsDebugLine> lines = PhysicsWorld::Of(harness.Engine()).DebugLines();
  ASSERT_FALSE(lines.empty());
  const std::vector<float> got = GlRenderer::DebugLineVertices(lines);
  ASSERT_EQ(got.size(), lines.size() * 2 * GlRenderer::kDebugLineVertexFloats);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float* from = &got[(2 * i) * GlRenderer::kDebugLineVertexFloats];
    const float* to = from + GlRenderer::kDebugLineVertexFloats;
    EXPECT_EQ(Vector3(from[0], from[1], from[2]), lines[i].from) << i;
    EXPECT_EQ(Vector3(to[0], to[1], to[2]), lines[i].to) << i;
    EXPECT_EQ(Color(to[3], to[4], to[5], to[6]), lines[i].color) << i;
    // The unit crate's outline stays on the crate.
    EXPECT_NEAR(from[0], 3.0f, 0.5f + 1e-3f) << i;
    EXPECT_NEAR(from[1], 1.0f, 0.5f + 1e-3f) << i;
    EXPECT_NEAR(from[2], -2.0f, 0.5f + 1e-3f) << i;
  }
}

// One frame of the keyboard, then whether the view is shown after it.
struct KeyFrame {
  std::vector<std::pair<KeyCode, bool>> changes;  // given to Input before the frame, in order
  bool shownAfter;
};

TEST(PhysicsDebugView, F3FlipsTheViewOncePerPress) {
  const std::vector<KeyFrame> frames = {
      {{}, false},                                             // off at start
      {{{KeyCode::F3, true}}, true},                           // pressed: on
      {{}, true},                                              // held: no new press
      {{{KeyCode::F3, false}}, true},                          // released: stays on
      {{{KeyCode::F12, true}, {KeyCode::F12, false}}, true},   // another key does nothing
      {{{KeyCode::F3, true}, {KeyCode::F3, false}}, false},    // down and up between frames: one press
      {{}, false},
      {{{KeyCode::F2, true}, {KeyCode::F4, true}}, false},     // its neighbours are not F3
  };
  Harness harness;
  Input& input = harness.Engine().GetOrAddSystem<Input>();
  bool shown = false;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (const auto& [key, down] : frames[i].changes) input.SetKey(key, down);
    harness.Step();
    shown = GlRenderer::PhysicsDebugAfterKeys(shown, input);
    EXPECT_EQ(shown, frames[i].shownAfter) << "frame " << i;
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
