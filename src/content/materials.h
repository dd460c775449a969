#pragma once
// Materials the generated looks share: one per name and engine, set up by the first request.

#include <memory>
#include <string_view>

#include "platform/math/color.h"
#include "platform/render/material.h"

namespace platform {
class Engine;
}

namespace content {

std::shared_ptr<platform::Material> SharedMaterial(platform::Engine& engine, std::string_view name,
                                                   platform::Color color,
                                                   platform::ShaderKind shader = platform::ShaderKind::Lit);

}  // namespace content
