/*
 * Builds a material on the first request for a name; later requests get that same one, and their
 * colour and shader are ignored.
 */
#include "content/materials.h"

#include <string>

#include "platform/core/content_cache.h"

using namespace platform;

namespace content {

std::shared_ptr<Material> SharedMaterial(Engine& engine, std::string_view name, Color color,
                                         ShaderKind shader) {
  return ContentCache::Of(engine).Get<Material>(name, [&] {
    auto material = std::make_shared<Material>(std::string(name), color);
    material->SetShader(shader);
    return material;
  });
}

}  // namespace content
