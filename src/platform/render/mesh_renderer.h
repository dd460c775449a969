#pragma once
// What makes a game object drawable. MeshFilter names the shared mesh; Renderer is what the
// renderer draws: one material per sub-mesh, shadow flags and a world box; MeshRenderer draws its
// MeshFilter's mesh with the object's transform. RendererRegistry lists the renderers that are
// active and enabled, in the order they became so, for the renderer to walk each frame.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine_system.h"
#include "platform/math/bounds.h"
#include "platform/math/matrix4x4.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

class Engine;

class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> sharedMesh_;
};

class Renderer : public Behaviour {
 public:
  // Slot i colours sub-mesh i; sub-meshes past the end of the list use the last material.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Slot 0, or null when there is none. Changing it changes every renderer that shares it.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of slot 0, made on the first call and returned from then on; changes
  // to it touch no other renderer. With no material in slot 0 a white one is made (and logged).
  std::shared_ptr<Material> material();
  // Own copies of every slot, each made on first need, as material() does.
  const std::vector<std::shared_ptr<Material>>& materials();
  // The material that draws sub-mesh `subMesh`, following the rule above; null with no materials.
  const Material* MaterialFor(int subMesh) const;

  bool castShadows = true;
  bool receiveShadows = true;

  // The mesh to draw; null when there is none yet.
  virtual const Mesh* renderMesh() const = 0;
  // Object space to world.
  const Matrix4x4& localToWorldMatrix() const;
  // The mesh's box carried into world space (a point at the object's position without a mesh).
  virtual Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;  // per slot: already this renderer's own copy
};

class MeshRenderer : public Renderer {
 public:
  // The sibling MeshFilter's mesh.
  const Mesh* renderMesh() const override;
};

class RendererRegistry final : public EngineSystem {
 public:
  explicit RendererRegistry(Engine& engine);
  void Register(Renderer& renderer);
  void Unregister(const Renderer& renderer);
  // Active and enabled renderers, in the order they became so.
  const std::vector<Renderer*>& renderers() const { return renderers_; }

 private:
  std::vector<Renderer*> renderers_;
};

}  // namespace platform
