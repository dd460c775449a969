/*
 * Manages which materials a renderer draws with, where it lies in the world, and whether it is
 * listed for drawing. A slot holds a shared material until material() or materials() swaps in a
 * private copy, and `instanced_` remembers which slots have been swapped, so it must keep the
 * length of `materials_`. Enabling adds the renderer to the engine's registry; disabling or
 * destroying takes it out.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Newly assigned materials count as shared, even one that was a private copy, so the next
  // material() call copies again.
  instanced_.assign(materials_.size(), false);
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
  static const std::shared_ptr<Material> kNone;
  return materials_.empty() ? kNone : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    instanced_.push_back(false);
  } else {
    materials_.front() = std::move(material);
    instanced_.front() = false;
  }
}

// After the first call, changes to the former shared material no longer reach slot 0 of this
// renderer.
std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty()) {
    materials_.push_back(nullptr);
    instanced_.push_back(false);
  }
  if (!instanced_.front()) {
    if (materials_.front()) {
      materials_.front() = std::make_shared<Material>(*materials_.front());
    } else {
      engine().log().Error(fmt::format("Renderer on \"{}\": material() with no material in slot 0; made a white one",
                                       gameObject().name()));
      materials_.front() = std::make_shared<Material>("Default (Instance)");
    }
    instanced_.front() = true;
  }
  return materials_.front();
}

// Unlike material(), this adds no slot to an empty list and fills null slots without a log line.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (instanced_[i]) continue;
    materials_[i] = materials_[i] ? std::make_shared<Material>(*materials_[i]) : std::make_shared<Material>("Default (Instance)");
    instanced_[i] = true;
  }
  return materials_;
}

const Material* Renderer::MaterialFor(int subMesh) const {
  if (materials_.empty()) return nullptr;
  // With two materials, sub-mesh 5 uses slot 1. Negatives are raised to 0 before the cast, which
  // would otherwise turn them into huge numbers and pick the last slot. The chosen slot may itself
  // hold null.
  const std::size_t slot = std::min(static_cast<std::size_t>(std::max(subMesh, 0)), materials_.size() - 1);
  return materials_[slot].get();
}

const Matrix4x4& Renderer::localToWorldMatrix() const { return transform().localToWorldMatrix(); }

Bounds Renderer::bounds() const {
  const Matrix4x4& m = localToWorldMatrix();
  const Mesh* mesh = renderMesh();
  if (!mesh) return {m.GetPosition(), Vector3::zero()};
  const Bounds local = mesh->bounds();
  Bounds world{m.MultiplyPoint3x4(local.center), Vector3::zero()};
  // All eight corners are carried over, since under rotation the two extreme ones no longer span
  // the box. The bits of `corner` choose the signs: 5 gives +x, -y, +z.
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    world.Encapsulate(m.MultiplyPoint3x4(local.center + Vector3::Scale(local.extents, sign)));
  }
  return world;
}

void Renderer::OnEnable() { engine().GetOrAddSystem<RendererRegistry>().Register(*this); }

void Renderer::OnDisable() {
  // GetSystem, so that no registry is created just to remove something from it.
  if (auto* registry = engine().GetSystem<RendererRegistry>()) registry->Unregister(*this);
}

void Renderer::OnDestroy() {
  // The registry keeps raw pointers, so none may outlast its renderer. Repeating the removal after
  // OnDisable does no harm.
  if (auto* registry = engine().GetSystem<RendererRegistry>()) registry->Unregister(*this);
}

const Mesh* MeshRenderer::renderMesh() const {
  // Looked up on each call, so a mesh swapped in the filter shows at once.
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh().get() : nullptr;
}

RendererRegistry::RendererRegistry(Engine&) {}

void RendererRegistry::Register(Renderer& renderer) {
  // A second entry would have the renderer walked twice per frame.
  if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end()) renderers_.push_back(&renderer);
}

void RendererRegistry::Unregister(const Renderer& renderer) {
  // The others keep their order; a renderer enabled again joins at the end.
  std::erase(renderers_, &renderer);
}

}  // namespace platform
