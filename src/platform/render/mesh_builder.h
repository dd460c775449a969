#pragma once
// MeshBuilder: gathers flat-shaded low-poly faces (each triangle its own three corners, so every
// face keeps one normal) with colours, bones and sub-meshes, and makes a Mesh of them. The
// generators build everything from its triangles, quads and lathed solids.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh.h"

namespace platform {

// A point of a lathe profile: distance from the axis and height along it.
struct ProfilePoint {
  float radius;
  float height;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(int subMeshCount = 1);

  // What the next faces are painted with and which bone they follow.
  MeshBuilder& Paint(Color color) {
    color_ = color;
    return *this;
  }
  MeshBuilder& Bone(int bone) {
    bone_ = bone;
    return *this;
  }
  MeshBuilder& SubMesh(int subMesh) {
    subMesh_ = subMesh;
    return *this;
  }

  // Clockwise seen from the front. Faces with no area are skipped: they would draw nothing and
  // have no normal.
  void Triangle(Vector3 a, Vector3 b, Vector3 c);
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
  // A solid of revolution around the axis given by `rotation` applied to +Y, through origin. The
  // profile runs from the bottom up; points on the axis close the ends with fans; `closed` joins
  // the last point back to the first (a ring). `squash` scales the axis-perpendicular x and z.
  void Lathe(const std::vector<ProfilePoint>& profile, Vector3 origin, Quaternion rotation, int segments,
             bool closed = false, Vector3 squash = Vector3::one(), float twistDegrees = 0);
  void Sphere(Vector3 center, float radius, int segments = 10, int rings = 6, Vector3 squash = Vector3::one());
  // A rod from a to b with rounded ends when `caps` (a joint or a stubby limb).
  void Capsule(Vector3 a, Vector3 b, float radius, int segments = 8, int capRings = 2);
  void Cylinder(Vector3 a, Vector3 b, float radius, int segments = 8);
  void Cone(Vector3 base, Vector3 tip, float radius, int segments = 8);
  void Box(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());

  // The mesh with flat normals, UVs projected from above onto its box, and bounds.
  std::shared_ptr<Mesh> Build(std::string name) const;

 private:
  std::vector<Vector3> vertices_;
  std::vector<Color> colors_;
  std::vector<int> bones_;
  std::vector<std::vector<int>> subMeshes_;
  Color color_ = Color::white();
  int bone_ = 0;
  int subMesh_ = 0;
};

}  // namespace platform
