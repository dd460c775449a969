/*
 * Holds a material's render settings and its colours, floats and textures, kept in small lists
 * keyed by integer ids that one shared name table hands out. Setters check the id, store the value
 * and raise the version by one; getters search the list and fall back to a default. Misuse is
 * logged rather than thrown, at most once per id and material.
 */
#include "platform/render/material.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/render/name_table.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// One table serves all materials, so an id means the same property in each of them.
NameTable& PropertyNames() {
  // Seeded in the order of the kColorId and kMainTexId constants.
  static NameTable names{Material::kColor, Material::kMainTex};
  return names;
}

template <class T>
auto Find(T& properties, int id) {
  return std::find_if(properties.begin(), properties.end(), [id](const auto& p) { return p.id == id; });
}

// Overwrites an existing entry, which keeps ids unique within a list: setting kColorId on a new
// material replaces the constructor's entry and the list stays at one.
template <class T, class V>
void Put(T& properties, int id, V&& value) {
  auto at = Find(properties, id);
  if (at == properties.end()) {
    properties.push_back({id, std::forward<V>(value)});
  } else {
    at->value = std::forward<V>(value);
  }
}

void ReportMisuse(const std::string& text) {
  if (Engine* engine = Engine::Current()) engine->log().Error(text);
}

}  // namespace

int Material::PropertyToID(std::string_view property) {
  return PropertyNames().Add(property);
}

Material::Material(std::string name, Color color) : Object(std::move(name)) {
  colors_.push_back({kColorId, color});
  textures_.push_back({kMainTexId, nullptr});
}

Material::Material(const Material& source) : Object(source.name() + " (Instance)") {
  CopyPropertiesFromMaterial(source);
}

// Textures are shared with the source, not duplicated. The version counts on from this material's
// own number instead of taking the source's, so it still changes; copying onto itself changes
// nothing.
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

bool Material::ValidId(int propertyId, const char* call) const {
  if (PropertyNames().Name(propertyId)) return true;
  // The insert succeeds only the first time, so a bad id used every frame logs one line.
  if (reported_.insert(propertyId).second) {
    ReportMisuse(
        fmt::format("Material.{} on \"{}\": {} is not a property id; ignored", call, name(), propertyId));
  }
  return false;
}

void Material::SetColor(int propertyId, Color color) {
  if (!ValidId(propertyId, "SetColor")) return;
  Put(colors_, propertyId, color);
  ++version_;
}

Color Material::GetColor(int propertyId) const {
  auto at = Find(colors_, propertyId);
  if (at != colors_.end()) return at->value;
  // ValidId must come first: ReportMissing dereferences the name, which is null for an unknown id.
  if (ValidId(propertyId, "GetColor")) ReportMissing(propertyId, "colour");
  return Color::white();
}

void Material::SetFloat(int propertyId, float value) {
  if (!ValidId(propertyId, "SetFloat")) return;
  Put(floats_, propertyId, value);
  ++version_;
}

float Material::GetFloat(int propertyId) const {
  auto at = Find(floats_, propertyId);
  if (at != floats_.end()) return at->value;
  if (ValidId(propertyId, "GetFloat")) ReportMissing(propertyId, "float");
  return 0.0f;
}

bool Material::HasProperty(int propertyId) const {
  // An entry counts even when its texture is null, so kMainTexId is present from construction.
  return Find(colors_, propertyId) != colors_.end() || Find(floats_, propertyId) != floats_.end() ||
         Find(textures_, propertyId) != textures_.end();
}

void Material::SetTexture(int propertyId, std::shared_ptr<Texture> texture) {
  if (!ValidId(propertyId, "SetTexture")) return;
  Put(textures_, propertyId, std::move(texture));
  ++version_;
}

const std::shared_ptr<Texture>& Material::GetTexture(int propertyId) const {
  // The result is a reference, so the empty case needs an object that outlives the call.
  static const std::shared_ptr<Texture> kNone;
  auto at = Find(textures_, propertyId);
  if (at != textures_.end()) return at->value;
  // Only an unknown id is reported here; a known one without a texture quietly gives null.
  ValidId(propertyId, "GetTexture");
  return kNone;
}

void Material::SetMainTextureScale(Vector2 scale) {
  mainTextureScale_ = scale;
  ++version_;
}
void Material::SetMainTextureOffset(Vector2 offset) {
  mainTextureOffset_ = offset;
  ++version_;
}

void Material::ReportMissing(int propertyId, const char* kind) const {
  // Shares its set with ValidId, so a missing colour already reported silences a missing float of
  // the same id.
  if (!reported_.insert(propertyId).second) return;
  ReportMisuse(fmt::format("Material \"{}\" has no {} \"{}\"; using the default", name(), kind,
                           *PropertyNames().Name(propertyId)));
}

}  // namespace platform
