#pragma once
// Material: how a sub-mesh is drawn: its shader, colour ("_Color"), main texture ("_MainTex") and
// other named colours and floats. Shared by every renderer that names it; a renderer's material()
// makes it a copy of its own through the copy constructor.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace platform {

class Texture;

// Lit: flat-shaded by the sun and the ambient fill. Unlit: colour as is (eyes, UI in the world,
// glows). Water: lit, with its vertices waved by "_WaveHeight" and "_WaveSpeed".
enum class ShaderKind { Lit, Unlit, Water };

class Material final : public Object {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTex = "_MainTex";
  // The ids PropertyToID gives kColor and kMainTex.
  static constexpr int kColorId = 0;
  static constexpr int kMainTexId = 1;

  // A property name as a number, the same for every material, for code that reads a property on
  // every draw: by id no string is compared. A name gets its id the first time it is asked for.
  static int PropertyToID(std::string_view property);

  explicit Material(std::string name = "Material", Color color = Color::white());
  // A copy with every property and flag; named after the source with " (Instance)".
  Material(const Material& source);
  // Takes every property and flag of source, keeping this material's name.
  void CopyPropertiesFromMaterial(const Material& source);

  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind shader);
  // Alpha-blended and drawn after everything opaque, back to front.
  bool transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool doubleSided() const { return doubleSided_; }
  void SetDoubleSided(bool value);
  // Multiplies the colour by the mesh's vertex colours (on by default).
  bool vertexColors() const { return vertexColors_; }
  void SetVertexColors(bool value);

  // Each property can be named or given by its id; an id that PropertyToID never gave out is
  // logged once and ignored (reads give the default).
  Color color() const { return GetColor(kColorId); }
  void SetColor(Color color) { SetColor(kColorId, color); }
  // A colour never set reads white, with a log line the first time for that name.
  void SetColor(std::string_view property, Color color) { SetColor(PropertyToID(property), color); }
  Color GetColor(std::string_view property) const { return GetColor(PropertyToID(property)); }
  void SetColor(int propertyId, Color color);
  Color GetColor(int propertyId) const;
  // A float never set reads 0, with a log line the first time for that name.
  void SetFloat(std::string_view property, float value) { SetFloat(PropertyToID(property), value); }
  float GetFloat(std::string_view property) const { return GetFloat(PropertyToID(property)); }
  void SetFloat(int propertyId, float value);
  float GetFloat(int propertyId) const;
  // Whether a colour, float or texture of that name was ever set.
  bool HasProperty(std::string_view property) const { return HasProperty(PropertyToID(property)); }
  bool HasProperty(int propertyId) const;

  const std::shared_ptr<Texture>& mainTexture() const { return GetTexture(kMainTexId); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexId, std::move(texture)); }
  // Null clears; a texture name never set reads null.
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    SetTexture(PropertyToID(property), std::move(texture));
  }
  const std::shared_ptr<Texture>& GetTexture(std::string_view property) const {
    return GetTexture(PropertyToID(property));
  }
  void SetTexture(int propertyId, std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& GetTexture(int propertyId) const;
  Vector2 mainTextureScale() const { return mainTextureScale_; }
  void SetMainTextureScale(Vector2 scale);
  Vector2 mainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(Vector2 offset);

  // Rises with every change, so a renderer can keep its uniforms until then.
  std::uint64_t version() const { return version_; }

 private:
  // A handful per material, so a scan of ids beats any map.
  template <class T>
  struct Property {
    int id;
    T value;
  };

  // False, with a log line once per id, for an id PropertyToID never gave out.
  bool ValidId(int propertyId, const char* call) const;
  void ReportMissing(int propertyId, const char* kind) const;

  ShaderKind shader_ = ShaderKind::Lit;
  bool transparent_ = false;
  bool doubleSided_ = false;
  bool vertexColors_ = true;
  std::vector<Property<Color>> colors_;
  std::vector<Property<float>> floats_;
  std::vector<Property<std::shared_ptr<Texture>>> textures_;
  Vector2 mainTextureScale_ = Vector2::one();
  Vector2 mainTextureOffset_ = Vector2::zero();
  std::uint64_t version_ = 1;
  mutable std::set<int> reported_;  // property ids already logged as missing or invalid
};

}  // namespace platform
