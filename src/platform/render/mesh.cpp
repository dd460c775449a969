/*
 * Keeps a mesh's lists consistent with one another. Per-vertex lists and triangles are checked
 * against the vertices already stored, so positions go in first and the rest after; a refused list
 * leaves the old one in place. Code that changes the mesh ends in Changed(), whose version number
 * tells a renderer to upload again. The box is separate state: new vertices or split faces leave
 * it as it was until RecalculateBounds runs.
 */
#include "platform/render/mesh.h"

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace platform {

namespace {
// A mesh belongs to no engine; its complaints go to the engine that is running, if any.
void Complain(const std::string& text) {
  // With no engine running the text is dropped; for setters that return a bool, false is then the
  // only sign of a refusal.
  if (Engine* engine = Engine::Current()) engine->log().Error(text);
}

// An empty source adds nothing, so a per-vertex list that was never set stays empty in the rebuilt
// mesh instead of being partly filled.
template <class T>
void AppendCopy(std::vector<T>& to, const std::vector<T>& from, int index) {
  if (!from.empty()) to.push_back(from[static_cast<std::size_t>(index)]);
}
}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  // With an unchanged count the other lists and the triangles stay, so positions can be moved in
  // place; the normals then still describe the old shape until they are set or recalculated.
  const bool resized = vertices.size() != vertices_.size();
  vertices_ = std::move(vertices);
  if (resized) {
    normals_.clear();
    colors_.clear();
    uv_.clear();
    boneIndices_.clear();
    const int count = vertexCount();
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
      // One index too high empties the whole sub-mesh: going from 8 vertices to 4, a list
      // 0,1,2,5,6,7 loses both triangles. The break must follow the clear, because the loop is
      // walking the list just emptied. Negative indices need no test, as SetTriangles refuses
      // them.
      for (int index : subMeshes_[s]) {
        if (index >= count) {
          Complain(fmt::format("Mesh \"{}\": sub-mesh {} named vertices beyond the new count {}; its triangles "
                               "were dropped",
                               name(), s, count));
          subMeshes_[s].clear();
          break;
        }
      }
    }
  }
  Changed();
}

// An empty list passes at any vertex count and is how a caller removes the data. The version rises
// only when the list is accepted.
template <class T>
bool Mesh::SetPerVertex(std::vector<T>& target, std::vector<T> values, const char* what) {
  if (!values.empty() && values.size() != vertices_.size()) {
    Complain(fmt::format("Mesh \"{}\": {} {} for {} vertices; refused", name(), values.size(), what,
                         vertices_.size()));
    return false;
  }
  target = std::move(values);
  Changed();
  return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) { return SetPerVertex(normals_, std::move(normals), "normals"); }
bool Mesh::SetColors(std::vector<Color> colors) { return SetPerVertex(colors_, std::move(colors), "colours"); }
bool Mesh::SetUV(std::vector<Vector2> uv) { return SetPerVertex(uv_, std::move(uv), "UVs"); }
bool Mesh::SetBoneIndices(std::vector<int> boneIndices) {
  // Only the lower limit can be checked here; the mesh holds no rig to compare the highest bone
  // with.
  for (int bone : boneIndices) {
    if (bone < 0) {
      Complain(fmt::format("Mesh \"{}\": bone index {} is negative; refused", name(), bone));
      return false;
    }
  }
  return SetPerVertex(boneIndices_, std::move(boneIndices), "bone indices");
}

void Mesh::SetSubMeshCount(int count) {
  // At least one sub-mesh always remains, which keeps the default sub-mesh 0 of SetTriangles
  // valid.
  if (count < 1) {
    Complain(fmt::format("Mesh \"{}\": sub-mesh count {} is below 1; refused", name(), count));
    return;
  }
  subMeshes_.resize(static_cast<std::size_t>(count));
  Changed();
}

// All checks come before the move, so a refusal keeps the sub-mesh's former triangles. An empty
// list passes them and clears the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Complain(fmt::format("Mesh \"{}\": no sub-mesh {} (it has {}); triangles refused", name(), subMesh,
                         subMeshCount()));
    return false;
  }
  if (triangles.size() % 3 != 0) {
    Complain(fmt::format("Mesh \"{}\": {} indices are not whole triangles; refused", name(), triangles.size()));
    return false;
  }
  for (int index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      Complain(fmt::format("Mesh \"{}\": index {} names no vertex (it has {}); refused", name(), index,
                           vertexCount()));
      return false;
    }
  }
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
  Changed();
  return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const std::vector<int> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Complain(fmt::format("Mesh \"{}\": no sub-mesh {} (it has {})", name(), subMesh, subMeshCount()));
    return kNone;
  }
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& list : subMeshes_) all.insert(all.end(), list.begin(), list.end());
  return all;
}

int Mesh::triangleCount() const {
  std::size_t indices = 0;
  for (const auto& list : subMeshes_) indices += list.size();
  return static_cast<int>(indices / 3);
}

// Rebuilds every list with three new vertices per triangle: a quad of 4 vertices and 2 triangles
// comes out with 6. Vertices that no triangle names disappear, so a mesh without triangles ends up
// empty, and vertex indices a caller kept from before no longer hold.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> bones;
  const std::size_t corners = static_cast<std::size_t>(triangleCount()) * 3;
  vertices.reserve(corners);
  normals.reserve(corners);
  for (auto& list : subMeshes_) {
    std::vector<int> remapped;
    remapped.reserve(list.size());
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
      const Vector3 a = vertices_[static_cast<std::size_t>(list[t])];
      const Vector3 b = vertices_[static_cast<std::size_t>(list[t + 1])];
      const Vector3 c = vertices_[static_cast<std::size_t>(list[t + 2])];
      // Clockwise triangles face the viewer in this left-handed world, so (b - a) x (c - a) points out.
      Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
      if (normal == Vector3::zero()) normal = Vector3::up();
      for (int k = 0; k < 3; ++k) {
        const int source = list[t + static_cast<std::size_t>(k)];
        // The index is taken before the push, so it names the corner about to be added. Numbering
        // runs on across sub-meshes.
        remapped.push_back(static_cast<int>(vertices.size()));
        vertices.push_back(vertices_[static_cast<std::size_t>(source)]);
        normals.push_back(normal);
        AppendCopy(colors, colors_, source);
        AppendCopy(uv, uv_, source);
        AppendCopy(bones, boneIndices_, source);
      }
    }
    list = std::move(remapped);
  }
  // Swapped in only after the loop, since sub-meshes not yet rebuilt still index the old vertices.
  vertices_ = std::move(vertices);
  normals_ = std::move(normals);
  colors_ = std::move(colors);
  uv_ = std::move(uv);
  boneIndices_ = std::move(bones);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    // Starting from a real vertex instead of zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 lo = vertices_.front();
    Vector3 hi = lo;
    for (const Vector3& v : vertices_) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  Changed();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  colors_.clear();
  uv_.clear();
  boneIndices_.clear();
  // Leaves one empty sub-mesh, as in a new mesh. The version goes on rising instead of restarting,
  // so a renderer sees the change.
  subMeshes_.assign(1, {});
  bounds_ = {};
  Changed();
}

}  // namespace platform
