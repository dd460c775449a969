#pragma once
// MeshManager: dresses the round-HUD flow's characters in a skin chosen by catalogue index, and
// keeps the player's choice under "CurrentSkinIndex".

#include <memory>
#include <vector>

#include "core/constants.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Material;
class Mesh;
class SkinnedMeshRenderer;
}  // namespace platform

class MeshManager : public platform::Behaviour {
 public:
  static platform::Ref<MeshManager> instance;
  // From this index on the two materials trade slots.
  static constexpr int kSwappedFrom = 12;

  // The HyperCasual skins, in catalogue order.
  std::vector<std::shared_ptr<platform::Mesh>> meshes;
  std::shared_ptr<platform::Material> baseTexture;
  std::shared_ptr<platform::Material> skinTexture;

  void Awake() override;

  void ApplySkin(int skinNum);
  void InitializeRandomSkin(platform::GameObject& go, Constants::CharacterPacks pack);

 private:
  void DressMesh(platform::SkinnedMeshRenderer& renderer, int index, bool layMaterials);
};
