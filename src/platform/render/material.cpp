#include "platform/render/material.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace platform {

Material::Material(std::string name, Color color) : Object(std::move(name)) {
  colors_.emplace(std::string(kColor), color);
  textures_.emplace(std::string(kMainTex), nullptr);
}

Material::Material(const Material& source) : Object(source.name() + " (Instance)") {
  CopyPropertiesFromMaterial(source);
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
  if (&source == this) return;
  shader_ = source.shader_;
  transparent_ = source.transparent_;
  doubleSided_ = source.doubleSided_;
  vertexColors_ = source.vertexColors_;
  colors_ = source.colors_;
  floats_ = source.floats_;
  textures_ = source.textures_;
  mainTextureScale_ = source.mainTextureScale_;
  mainTextureOffset_ = source.mainTextureOffset_;
  ++version_;
}

void Material::SetShader(ShaderKind shader) {
  shader_ = shader;
  ++version_;
}
void Material::SetTransparent(bool value) {
  transparent_ = value;
  ++version_;
}
void Material::SetDoubleSided(bool value) {
  doubleSided_ = value;
  ++version_;
}
void Material::SetVertexColors(bool value) {
  vertexColors_ = value;
  ++version_;
}

void Material::SetColor(std::string_view property, Color color) {
  auto at = colors_.find(property);
  if (at == colors_.end()) {
    colors_.emplace(std::string(property), color);
  } else {
    at->second = color;
  }
  ++version_;
}

Color Material::GetColor(std::string_view property) const {
  auto at = colors_.find(property);
  if (at != colors_.end()) return at->second;
  ReportMissing(property, "colour");
  return Color::white();
}

void Material::SetFloat(std::string_view property, float value) {
  auto at = floats_.find(property);
  if (at == floats_.end()) {
    floats_.emplace(std::string(property), value);
  } else {
    at->second = value;
  }
  ++version_;
}

float Material::GetFloat(std::string_view property) const {
  auto at = floats_.find(property);
  if (at != floats_.end()) return at->second;
  ReportMissing(property, "float");
  return 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
  return colors_.contains(property) || floats_.contains(property) || textures_.contains(property);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  auto at = textures_.find(property);
  if (at == textures_.end()) {
    textures_.emplace(std::string(property), std::move(texture));
  } else {
    at->second = std::move(texture);
  }
  ++version_;
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view property) const {
  static const std::shared_ptr<Texture> kNone;
  auto at = textures_.find(property);
  return at != textures_.end() ? at->second : kNone;
}

void Material::SetMainTextureScale(Vector2 scale) {
  mainTextureScale_ = scale;
  ++version_;
}
void Material::SetMainTextureOffset(Vector2 offset) {
  mainTextureOffset_ = offset;
  ++version_;
}

void Material::ReportMissing(std::string_view property, const char* kind) const {
  if (!reported_.insert(std::string(property)).second) return;
  if (Engine* engine = Engine::Current()) {
    engine->log().Error(fmt::format("Material \"{}\" has no {} \"{}\"; using the default", name(), kind, property));
  }
}

}  // namespace platform
