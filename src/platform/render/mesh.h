#pragma once
// Mesh: named triangle geometry shared by renderers: positions, normals, vertex colours, UVs, one
// bone per vertex for skinned meshes, and triangle lists per sub-mesh (one material slot each).
// The renderer uploads it once and again only when version() rises.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace platform {

class Mesh final : public Object {
 public:
  explicit Mesh(std::string name = "Mesh");

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  // A new vertex count drops the other per-vertex lists and any triangle that no longer fits.
  void SetVertices(std::vector<Vector3> vertices);

  // Per-vertex lists are either empty or one entry per vertex; another length is refused with a
  // log line. An empty colour list reads as white, an empty bone list as bone 0.
  const std::vector<Vector3>& normals() const { return normals_; }
  bool SetNormals(std::vector<Vector3> normals);
  const std::vector<Color>& colors() const { return colors_; }
  bool SetColors(std::vector<Color> colors);
  const std::vector<Vector2>& uv() const { return uv_; }
  bool SetUV(std::vector<Vector2> uv);
  // The bone each vertex follows, an index into the rig of a SkinnedMeshRenderer.
  const std::vector<int>& boneIndices() const { return boneIndices_; }
  bool SetBoneIndices(std::vector<int> boneIndices);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Growing adds empty sub-meshes, shrinking drops the last ones; below 1 is refused.
  void SetSubMeshCount(int count);
  // Three indices per triangle, clockwise seen from the front (the left-handed convention). A list that is not whole triangles or names a missing vertex is
  // refused with a log line; so is a sub-mesh index out of range.
  bool SetTriangles(std::vector<int> triangles, int subMesh = 0);
  // Empty for a sub-mesh that does not exist (with a log line).
  const std::vector<int>& GetTriangles(int subMesh) const;
  // Every sub-mesh's triangles, in sub-mesh order.
  std::vector<int> triangles() const;
  int triangleCount() const;

  // One normal per face for the flat, low-poly look: a vertex shared by faces is split so that
  // each face has its own copy (all per-vertex lists follow). A face with no area gets +Y.
  void RecalculateNormals();
  void RecalculateBounds();
  // Local-space box around the vertices, as of the last RecalculateBounds.
  const Bounds& bounds() const { return bounds_; }

  void Clear();
  // Rises with every change, so a renderer can keep its buffers until then.
  std::uint64_t version() const { return version_; }

 private:
  template <class T>
  bool SetPerVertex(std::vector<T>& target, std::vector<T> values, const char* what);
  void Changed() { ++version_; }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<Vector2> uv_;
  std::vector<int> boneIndices_;
  std::vector<std::vector<int>> subMeshes_{1};
  Bounds bounds_;
  std::uint64_t version_ = 1;
};

}  // namespace platform
