// The mesh model: what it refuses, flat normals, bounds, and the version a renderer caches by.

#include <gtest/gtest.h>

#include "platform/render/mesh.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using platform::testing::Harness;

namespace {

// Two triangles sharing an edge, folded 90 degrees along it: a shared vertex needs two normals.
std::shared_ptr<Mesh> FoldedQuad() {
  auto mesh = std::make_shared<Mesh>("Fold");
  mesh->SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  mesh->SetColors({Color::red(), Color::green(), Color::blue(), Color::white()});
  mesh->SetBoneIndices({0, 1, 2, 3});
  mesh->SetTriangles({0, 1, 2, 0, 3, 1});
  return mesh;
}

TEST(MeshTest, RefusesBadInputWithOneLogLineAndKeepsWhatItHad) {
  Harness harness;
  auto mesh = FoldedQuad();
  const auto before = mesh->GetTriangles(0);
  struct Case {
    const char* what;
    std::function<bool()> call;
  } cases[] = {
      {"index past the vertices", [&] { return mesh->SetTriangles({0, 1, 4}); }},
      {"negative index", [&] { return mesh->SetTriangles({0, -1, 2}); }},
      {"not whole triangles", [&] { return mesh->SetTriangles({0, 1}); }},
      {"missing sub-mesh", [&] { return mesh->SetTriangles({0, 1, 2}, 1); }},
      {"short normals", [&] { return mesh->SetNormals({Vector3::up()}); }},
      {"long colours", [&] { return mesh->SetColors(std::vector<Color>(5)); }},
      {"negative bone", [&] { return mesh->SetBoneIndices({0, 0, -1, 0}); }},
  };
  for (const Case& c : cases) {
    const std::size_t lines = harness.Log().size();
    EXPECT_FALSE(c.call()) << c.what;
    EXPECT_EQ(harness.Log().size(), lines + 1) << c.what;
  }
  EXPECT_EQ(mesh->GetTriangles(0), before);
  EXPECT_EQ(mesh->colors().size(), 4u);
  EXPECT_TRUE(mesh->GetTriangles(7).empty());
}

TEST(MeshTest, FlatNormalsSplitSharedVerticesAndCarryTheirAttributes) {
  auto mesh = FoldedQuad();
  mesh->RecalculateNormals();
  ASSERT_EQ(mesh->vertexCount(), 6);
  ASSERT_EQ(mesh->normals().size(), 6u);
  ASSERT_EQ(mesh->colors().size(), 6u);
  ASSERT_EQ(mesh->boneIndices().size(), 6u);
  const auto& t = mesh->GetTriangles(0);
  // The first face lies in y = 0 wound to face up, the second in x = 0 facing +X.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(mesh->normals()[static_cast<std::size_t>(t[static_cast<std::size_t>(k)])], (Vector3{0, 1, 0}));
    EXPECT_EQ(mesh->normals()[static_cast<std::size_t>(t[static_cast<std::size_t>(k + 3)])], (Vector3{1, 0, 0}));
  }
  // Vertex 0 is in both faces and keeps its colour and bone in each copy.
  EXPECT_EQ(mesh->colors()[static_cast<std::size_t>(t[0])], Color::red());
  EXPECT_EQ(mesh->colors()[static_cast<std::size_t>(t[3])], Color::red());
  EXPECT_EQ(mesh->boneIndices()[static_cast<std::size_t>(t[4])], 3);
  EXPECT_EQ(mesh->vertices()[static_cast<std::size_t>(t[5])], (Vector3{0, 0, 1}));
}

TEST(MeshTest, BoundsAndVersionFollowChanges) {
  auto mesh = FoldedQuad();
  mesh->RecalculateBounds();
  EXPECT_EQ(mesh->bounds().min(), (Vector3{0, 0, 0}));
  EXPECT_EQ(mesh->bounds().max(), (Vector3{1, 1, 1}));
  const auto version = mesh->version();
  mesh->SetVertices({{-2, 0, 0}, {0, 0, 3}, {1, 0, 1}, {0, 1, 1}});
  EXPECT_GT(mesh->version(), version);
  mesh->RecalculateBounds();
  EXPECT_EQ(mesh->bounds().min(), (Vector3{-2, 0, 0}));
  EXPECT_EQ(mesh->bounds().max(), (Vector3{1, 1, 3}));
  // Same count: triangles and colours stay. Fewer vertices: the triangles that no longer fit go.
  EXPECT_EQ(mesh->triangleCount(), 2);
  EXPECT_EQ(mesh->colors().size(), 4u);
  Harness harness;
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(mesh->triangleCount(), 0);
  EXPECT_TRUE(mesh->colors().empty());
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
