#pragma once
// Small builders the scene files share: a prop from a mesh and its materials, and the rectangles
// and images that screens are made of.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace scenes {

// An object drawing `mesh` with `materials` at a world position and scale.
platform::GameObject& Prop(platform::Engine& engine, const std::string& name,
                           std::shared_ptr<platform::Mesh> mesh,
                           std::vector<std::shared_ptr<platform::Material>> materials,
                           platform::Vector3 position, platform::Vector3 scale = platform::Vector3::one());

// A rectangle under `parent`, centred on its pivot, anchored at one point.
platform::RectTransform& UiRect(platform::Engine& engine, platform::Transform& parent,
                                const std::string& name, platform::Vector2 anchor, platform::Vector2 position,
                                platform::Vector2 size);
// A rectangle that fills its parent.
platform::RectTransform& UiFill(platform::Engine& engine, platform::Transform& parent,
                                const std::string& name);
platform::Image& UiImage(platform::Engine& engine, platform::Transform& parent, const std::string& name,
                         const std::shared_ptr<platform::Sprite>& sprite, platform::Vector2 anchor,
                         platform::Vector2 position, platform::Vector2 size,
                         platform::ImageType type = platform::ImageType::Simple);

}  // namespace scenes
