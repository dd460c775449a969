#pragma once
// The looks the skin catalogue sells, as whole meshes: the bean (or a stick figure on the bean's
// rig) with its colours in the vertex colours and its hats, masks and ears merged in on the head
// bone, so that two shared white materials draw every look. Also each look's shop picture,
// rasterised from that mesh.

#include <memory>
#include <string>
#include <vector>

#include "content/character_art.h"
#include "platform/math/color.h"
#include "platform/render/mesh.h"
#include "platform/ui/sprite.h"

namespace platform {
class Engine;
class GameObject;
class Material;
class Transform;
}  // namespace platform

namespace content {

enum class SkinFigure { Bean, Stick };

struct SkinPart {
  PartKind kind;
  platform::Color color;
};

struct SkinLook {
  // The name the characters look the skin up by (also the mesh's name).
  std::string meshName;
  SkinFigure figure = SkinFigure::Bean;
  platform::Color body;
  platform::Color trim;
  std::vector<SkinPart> parts;
};

// In catalogue order: the bean looks first (the zombie at kZombieLook), then the four stick-figure
// colours.
const std::vector<SkinLook>& SkinLooks();
inline constexpr int kZombieLook = 11;

// Sub-meshes 0 and 1 of a skin mesh: the body (skin) and the trim (hands, feet, belly, hats),
// in either order; sub-mesh 2 is always the face.
enum class SkinSlots { SkinFirst, TrimFirst };
std::shared_ptr<platform::Mesh> BuildSkinMesh(const SkinLook& look, SkinSlots order);
// Shared per engine, one per look and order.
std::shared_ptr<platform::Mesh> SkinMesh(platform::Engine& engine, int look, SkinSlots order);

// A bean in the look: a SkinnedMeshRenderer on the bean's rig (under parent, if given) with the
// look's mesh in that slot order and the white skin, trim and face materials to match. The
// caller adds the Animator that drives it.
platform::GameObject& CreateSkinnedCharacter(platform::Engine& engine, int look, SkinSlots order,
                                             platform::Transform* parent = nullptr);

// The white materials skin meshes are drawn with; the zombie's skin is a sickly green.
std::shared_ptr<platform::Material> SkinMaterial(platform::Engine& engine);
std::shared_ptr<platform::Material> TrimMaterial(platform::Engine& engine);
std::shared_ptr<platform::Material> ZombieSkinMaterial(platform::Engine& engine);
// The stick figures' one material per colour, white, red, green, orange.
std::vector<std::shared_ptr<platform::Material>> StickmanMaterials(platform::Engine& engine);

// A square picture of the mesh seen from the front and a little to the side, flat shaded like the
// game, each sub-mesh's vertex colours multiplied by its tint (white past the list's end), with a
// dark outline so that a white look reads on a white panel. Transparent around the figure.
std::shared_ptr<platform::Sprite> BuildMeshPicture(const platform::Mesh& mesh,
                                                   const std::vector<platform::Color>& tints, int size);
inline constexpr int kSkinPictureSize = 192;
// The look's shop picture: the bean looks from their meshes, the stick colours from the stick
// figure in that colour. Painted once per process; every engine gets its own sprite.
std::shared_ptr<platform::Sprite> SkinPicture(platform::Engine& engine, int look);

}  // namespace content
