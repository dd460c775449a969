#pragma once
// The characters: a chubby bean with big eyes and stubby limbs, a stick figure for one-colour
// skins, their rigs (bones body, head, armL, armR, legL, legR, which the skinned renderer's poses
// know), the hats, masks and hair that make a look, and the named looks themselves.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace platform {
class Engine;
class GameObject;
class Transform;
}  // namespace platform

namespace content {

// Sub-meshes of the bean: body colour, accent colour (hands, feet, belly), and the face (eyes,
// pupils, mouth and cheeks in their own vertex colours under a shared white material).
inline constexpr int kBodySubMesh = 0;
inline constexpr int kAccentSubMesh = 1;
inline constexpr int kFaceSubMesh = 2;
// Standing height of both figures, feet on y = 0.
inline constexpr float kCharacterHeight = 1.0f;
// The bean's head bone pivot, the centre of its round top; parts are drawn about it.
inline constexpr platform::Vector3 kBeanHeadCentre{0, 0.62f, 0};

// Bean bone pivots: body at the feet, head at the centre of the round top.
std::shared_ptr<const platform::Rig> BuildCharacterRig();
std::shared_ptr<platform::Mesh> BuildCharacterMesh();
std::shared_ptr<const platform::Rig> BuildStickFigureRig();
// One sub-mesh, white, for the skin colour to tint.
std::shared_ptr<platform::Mesh> BuildStickFigureMesh();

enum class PartKind {
  None,
  Cap,
  PartyHat,
  TopHat,
  HairTuft,
  Mask,
  Headband,
  BunnyEars,
  Sprout,
  Bow,
  Bandana,
  CatEars,
  Stitches,
  Horns,
  VikingHelmet,
  Antennae,
  Crown
};
std::string_view PartName(PartKind kind);
// A part in the head bone's frame (origin at the centre of the round head, +Z the way it looks),
// coloured through its vertex colours from `color` so that one white material draws them all.
std::shared_ptr<platform::Mesh> BuildPartMesh(PartKind kind, platform::Color color);

struct CharacterLook {
  std::string name;
  platform::Color body;
  platform::Color accent;
  PartKind part = PartKind::None;
  platform::Color partColor = platform::Color::white();
};
// The looks on offer: the player's blue first, then the bots' colours, then the extra skins.
const std::vector<CharacterLook>& CharacterLooks();
// A look by name; the first look (with a log line) for a name that is not one.
const CharacterLook& FindLook(std::string_view name);

// Shared per engine.
std::shared_ptr<const platform::Rig> CharacterRig(platform::Engine& engine);
std::shared_ptr<platform::Mesh> CharacterMesh(platform::Engine& engine);
std::shared_ptr<const platform::Rig> StickFigureRig(platform::Engine& engine);
std::shared_ptr<platform::Mesh> StickFigureMesh(platform::Engine& engine);
std::shared_ptr<platform::Mesh> PartMesh(platform::Engine& engine, PartKind kind, platform::Color color);
// Body, accent and face materials for the look, in sub-mesh order.
std::vector<std::shared_ptr<platform::Material>> LookMaterials(platform::Engine& engine,
                                                               const CharacterLook& look);

// A bean character in the look: a SkinnedMeshRenderer on a new object (under parent, if given)
// with its part as a child following the head bone. The caller adds the Animator that drives it.
platform::GameObject& CreateCharacter(platform::Engine& engine, const CharacterLook& look,
                                      platform::Transform* parent = nullptr);
platform::GameObject& CreateStickFigure(platform::Engine& engine, platform::Color color,
                                        platform::Transform* parent = nullptr);

}  // namespace content
