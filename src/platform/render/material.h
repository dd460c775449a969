#pragma once
// Material: how a sub-mesh is drawn: its shader, colour ("_Color"), main texture ("_MainTex") and
// other named colours and floats. Shared by every renderer that names it; a renderer's material()
// makes it a copy of its own through the copy constructor.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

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

  Color color() const { return GetColor(kColor); }
  void SetColor(Color color) { SetColor(kColor, color); }
  // A colour never set reads white, with a log line the first time for that name.
  void SetColor(std::string_view property, Color color);
  Color GetColor(std::string_view property) const;
  // A float never set reads 0, with a log line the first time for that name.
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  const std::shared_ptr<Texture>& mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
  // Null clears; a texture name never set reads null.
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& GetTexture(std::string_view property) const;
  Vector2 mainTextureScale() const { return mainTextureScale_; }
  void SetMainTextureScale(Vector2 scale);
  Vector2 mainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(Vector2 offset);

  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textures_; }

  // Rises with every change, so a renderer can keep its uniforms until then.
  std::uint64_t version() const { return version_; }

 private:
  void ReportMissing(std::string_view property, const char* kind) const;

  ShaderKind shader_ = ShaderKind::Lit;
  bool transparent_ = false;
  bool doubleSided_ = false;
  bool vertexColors_ = true;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  Vector2 mainTextureScale_ = Vector2::one();
  Vector2 mainTextureOffset_ = Vector2::zero();
  std::uint64_t version_ = 1;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
