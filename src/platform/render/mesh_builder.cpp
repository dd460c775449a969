/*
 * Turns simple solids into loose triangles and then into a Mesh. Sphere, Capsule, Cylinder and
 * Cone each describe a profile for Lathe, Box goes through Quad, and all of them end in Triangle,
 * the one place that adds corners, stamped with the current colour, bone and sub-mesh. Those
 * settings therefore have to be chosen before the shape is added. Build copies the lists, so a
 * builder can be extended and built again.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Never fewer than one sub-mesh, so the clamp in Triangle has a valid slot to choose.
MeshBuilder::MeshBuilder(int subMeshCount) : subMeshes_(static_cast<std::size_t>(std::max(1, subMeshCount))) {}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c) {
  // Below this a face is a sliver the size of float noise.
  constexpr float kMinDoubleArea = 1e-9f;
  // The cross product's length is twice the area. Legs of 0.001 at a right angle give 1e-6 and are
  // kept; legs of 0.00001 give 1e-10 and are dropped.
  if (Vector3::Cross(b - a, c - a).magnitude() < kMinDoubleArea) return;
  // A sub-mesh out of range goes to the nearest one: with two of them, 5 lands in 1 and -1 in 0.
  auto& list = subMeshes_[static_cast<std::size_t>(std::clamp(subMesh_, 0, static_cast<int>(subMeshes_.size()) - 1))];
  for (const Vector3& p : {a, b, c}) {
    // The three per-corner lists grow together; Build relies on their equal length, or the mesh
    // would refuse the colours and bones.
    list.push_back(static_cast<int>(vertices_.size()));
    vertices_.push_back(p);
    colors_.push_back(color_);
    bones_.push_back(bone_);
  }
}

// Split along a to c, so four corners that are not in one plane fold on that line.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

// Sweeps each pair of neighbouring profile points around the axis, one face per segment. Too few
// points or segments add nothing.
void MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, Vector3 origin, Quaternion rotation, int segments,
                        bool closed, Vector3 squash, float twistDegrees) {
  if (profile.size() < 2 || segments < 3) return;
  const float twist = twistDegrees * Mathf::Deg2Rad;
  // Squash applies before the rotation, in the profile's own x and z. Twist is the same at every
  // height, so it turns the whole solid: 45 degrees on 4 segments moves the corners from the axes
  // to the diagonals.
  auto at = [&](const ProfilePoint& p, int segment) {
    const float angle = 2.0f * Mathf::PI * static_cast<float>(segment) / static_cast<float>(segments) + twist;
    const Vector3 local{p.radius * std::cos(angle) * squash.x, p.height, p.radius * std::sin(angle) * squash.z};
    return origin + rotation * local;
  };
  // Four points give 3 spans when open and 4 when closed, the last one running from point 3 back
  // to 0.
  const std::size_t spans = closed ? profile.size() : profile.size() - 1;
  for (std::size_t i = 0; i < spans; ++i) {
    const ProfilePoint& lo = profile[i];
    const ProfilePoint& hi = profile[(i + 1) % profile.size()];
    for (int s = 0; s < segments; ++s) {
      const int n = (s + 1) % segments;
      // Angles rise counter-clockwise seen from above (+Y towards the viewer), so going from
      // segment s to n and then up keeps each outward face clockwise from outside.
      const Vector3 a = at(lo, s), b = at(hi, s), c = at(hi, n), d = at(lo, n);
      // On the axis a ring shrinks to a point: a equals d at the lower end, b equals c at the
      // upper, and one triangle is enough.
      if (lo.radius <= 0.0f) {
        Triangle(a, b, c);
      } else if (hi.radius <= 0.0f) {
        Triangle(a, b, d);
      } else {
        Quad(a, b, c, d);
      }
    }
  }
}

void MeshBuilder::Sphere(Vector3 center, float radius, int segments, int rings, Vector3 squash) {
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    const float polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    // The poles are pinned to 0 because the sine of a float pi is not exactly 0. Squash.y goes
    // into the height here, as Lathe uses only x and z. With radius 1 and 2 rings the profile is
    // (0,-1), (1,0), (0,1).
    profile.push_back({r == 0 || r == rings ? 0.0f : radius * std::sin(polar), -radius * std::cos(polar) * squash.y});
  }
  Lathe(profile, center, Quaternion::identity(), segments, false, {squash.x, 1, squash.z});
}

void MeshBuilder::Capsule(Vector3 a, Vector3 b, float radius, int segments, int capRings) {
  const Vector3 axis = b - a;
  const float length = axis.magnitude();
  // When a equals b there is no direction to follow, so the axis falls back to +Y and the two caps
  // meet as a ball.
  const Quaternion rotation = Quaternion::FromToRotation(Vector3::up(), length > 0 ? axis : Vector3::up());
  std::vector<ProfilePoint> profile;
  const int rings = std::max(1, capRings);
  for (int r = 0; r <= rings; ++r) {
    const float t = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({r == 0 ? 0.0f : radius * std::sin(t), -radius * std::cos(t)});
  }
  // The caps reach one radius beyond a and b. Radius 1, length 3 and one cap ring give (0,-1),
  // (1,0), (1,3), (0,4).
  for (int r = 0; r <= rings; ++r) {
    const float t = 0.5f * Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({r == rings ? 0.0f : radius * std::cos(t), length + radius * std::sin(t)});
  }
  Lathe(profile, a, rotation, segments);
}

void MeshBuilder::Cylinder(Vector3 a, Vector3 b, float radius, int segments) {
  const Vector3 axis = b - a;
  const float length = axis.magnitude();
  const Quaternion rotation = Quaternion::FromToRotation(Vector3::up(), length > 0 ? axis : Vector3::up());
  // The first and last points lie on the axis, which closes both ends with flat discs.
  Lathe({{0, 0}, {radius, 0}, {radius, length}, {0, length}}, a, rotation, segments);
}

void MeshBuilder::Cone(Vector3 base, Vector3 tip, float radius, int segments) {
  const Vector3 axis = tip - base;
  const float length = axis.magnitude();
  const Quaternion rotation = Quaternion::FromToRotation(Vector3::up(), length > 0 ? axis : Vector3::up());
  Lathe({{0, 0}, {radius, 0}, {0, length}}, base, rotation, segments);
}

void MeshBuilder::Box(Vector3 center, Vector3 size, Quaternion rotation) {
  const Vector3 h = size * 0.5f;
  // x, y and z are signs that pick a corner, scaled by half the size, so `size` means full edge
  // lengths.
  auto p = [&](float x, float y, float z) { return center + rotation * Vector3{x * h.x, y * h.y, z * h.z}; };
  Quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // top
  Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // bottom
  Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // front (+Z)
  Quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // back
  Quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // right
  Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // left
}

// The order matters: vertices before the lists checked against them, the sub-mesh count before the
// triangles, bounds before the UVs that use them. RecalculateNormals regroups vertices by
// sub-mesh, so UVs are made from the mesh's vertices and not from the builder's.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->SetVertices(vertices_);
  mesh->SetColors(colors_);
  mesh->SetBoneIndices(bones_);
  mesh->SetSubMeshCount(static_cast<int>(subMeshes_.size()));
  for (std::size_t s = 0; s < subMeshes_.size(); ++s) mesh->SetTriangles(subMeshes_[s], static_cast<int>(s));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  const Bounds box = mesh->bounds();
  std::vector<Vector2> uv;
  uv.reserve(mesh->vertices().size());
  for (const Vector3& v : mesh->vertices()) {
    const Vector3 rel = v - box.min();
    const Vector3 size = box.size();
    // In a box from x -1 to 3, a vertex at x 0 gets u 0.25. Height plays no part, and a box flat
    // in x or z gives 0 instead of dividing by zero.
    uv.push_back({size.x > 0 ? rel.x / size.x : 0.0f, size.z > 0 ? rel.z / size.z : 0.0f});
  }
  mesh->SetUV(std::move(uv));
  return mesh;
}

}  // namespace platform
