/*
 * Keeps generated content by name, one map for each kind, and hands out shared pointers to it. The
 * typed getters go through one lookup that runs the caller's maker only on a miss, and
 * SharedMaterial is built on that path. Entries are not removed here, so the cache holds its own
 * reference to what it made.
 */
#include "platform/render/generated/content_cache.h"

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/sprite.h"

namespace platform::generated {

ContentCache::ContentCache(Engine&) {}

ContentCache& ContentCache::Of(Engine& engine) { return engine.GetOrAddSystem<ContentCache>(); }

template <class T, class Make>
std::shared_ptr<T> ContentCache::Fetch(Shelf<T>& shelf, std::string_view name, const Make& make) {
  if (auto at = shelf.find(name); at != shelf.end()) return at->second;
  // The maker runs before anything is stored, so one that throws leaves no entry. A null result is
  // stored like any other.
  std::shared_ptr<T> made = make();
  shelf.emplace(std::string(name), made);
  return made;
}

std::shared_ptr<Mesh> ContentCache::GetMesh(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& make) {
  return Fetch(meshes_, name, make);
}
std::shared_ptr<Material> ContentCache::GetMaterial(std::string_view name,
                                                    const std::function<std::shared_ptr<Material>()>& make) {
  return Fetch(materials_, name, make);
}
std::shared_ptr<Texture> ContentCache::GetTexture(std::string_view name,
                                                  const std::function<std::shared_ptr<Texture>()>& make) {
  return Fetch(textures_, name, make);
}
std::shared_ptr<Sprite> ContentCache::GetSprite(std::string_view name,
                                                const std::function<std::shared_ptr<Sprite>()>& make) {
  return Fetch(sprites_, name, make);
}
std::shared_ptr<const Rig> ContentCache::GetRig(std::string_view name,
                                                const std::function<std::shared_ptr<const Rig>()>& make) {
  return Fetch(rigs_, name, make);
}

std::size_t ContentCache::size() const {
  return meshes_.size() + materials_.size() + textures_.size() + sprites_.size() + rigs_.size();
}

std::shared_ptr<Material> SharedMaterial(Engine& engine, std::string_view name, Color color, ShaderKind shader) {
  // A later request under the same name gets the first material back, whatever colour or shader it
  // passes.
  return ContentCache::Of(engine).GetMaterial(name, [&] {
    auto material = std::make_shared<Material>(std::string(name), color);
    material->SetShader(shader);
    return material;
  });
}

}  // namespace platform::generated
