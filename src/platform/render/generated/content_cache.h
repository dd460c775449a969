#pragma once
// ContentCache: the engine's store of generated content (meshes, materials, textures, sprites,
// rigs), each made on first request under its name and shared from then on, so that start-up
// builds each picture and shape once however many objects use it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine_system.h"
#include "platform/math/color.h"
#include "platform/render/material.h"

namespace platform {
class Engine;
class Mesh;
class Texture;
class Sprite;
class Rig;
}  // namespace platform

namespace platform::generated {

class ContentCache final : public EngineSystem {
 public:
  explicit ContentCache(Engine& engine);
  // The engine's cache, made on first use.
  static ContentCache& Of(Engine& engine);

  std::shared_ptr<Mesh> GetMesh(std::string_view name, const std::function<std::shared_ptr<Mesh>()>& make);
  std::shared_ptr<Material> GetMaterial(std::string_view name, const std::function<std::shared_ptr<Material>()>& make);
  std::shared_ptr<Texture> GetTexture(std::string_view name, const std::function<std::shared_ptr<Texture>()>& make);
  std::shared_ptr<Sprite> GetSprite(std::string_view name, const std::function<std::shared_ptr<Sprite>()>& make);
  std::shared_ptr<const Rig> GetRig(std::string_view name, const std::function<std::shared_ptr<const Rig>()>& make);

  std::size_t size() const;

 private:
  template <class T>
  using Shelf = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  template <class T, class Make>
  static std::shared_ptr<T> Fetch(Shelf<T>& shelf, std::string_view name, const Make& make);

  Shelf<Mesh> meshes_;
  Shelf<Material> materials_;
  Shelf<Texture> textures_;
  Shelf<Sprite> sprites_;
  Shelf<const Rig> rigs_;
};

// A material of that colour and shader, shared under its name (the first request sets it up).
std::shared_ptr<Material> SharedMaterial(Engine& engine, std::string_view name, Color color,
                                         ShaderKind shader = ShaderKind::Lit);

}  // namespace platform::generated
