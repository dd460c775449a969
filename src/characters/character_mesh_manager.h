#pragma once
// CharacterMeshManager: dresses the menu-driven flow's characters in a skin chosen by name, the
// beans by swapping mesh and laying out two materials, the stick figures by one colour material.

#include <memory>
#include <string>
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

class CharacterMeshManager : public platform::Behaviour {
 public:
  static platform::Ref<CharacterMeshManager> instance;
  // The mesh at this index wears `zombieSkin` in place of `skin`; from kSwappedFrom on the two
  // materials trade slots.
  static constexpr int kZombieIndex = 11;
  static constexpr int kSwappedFrom = 12;
  // The stick-figure colour names, in `stickmanMaterial` order.
  static constexpr const char* kStickmanNames[4]{"stickman_white", "stickman_red", "stickman_green",
                                                 "stickman_orange"};

  // The HyperCasual skins; each mesh's name is its skin name.
  std::vector<std::shared_ptr<platform::Mesh>> characterMeshes;
  std::shared_ptr<platform::Material> baseMaterial;
  std::shared_ptr<platform::Material> skin;
  std::shared_ptr<platform::Material> zombieSkin;
  std::vector<std::shared_ptr<platform::Material>> stickmanMaterial;

  void Awake() override;

  void InitializeSkin(platform::GameObject& go, const std::string& skinName, Constants::CharacterPacks pack);
  void InitializeRandomSkin(platform::GameObject& go, Constants::CharacterPacks pack);

 private:
  void DressMesh(platform::SkinnedMeshRenderer& renderer, int index);
};

// Writes the first two material slots of the renderer, keeping the rest (the face). A renderer
// with fewer than two slots is given two, with a log line: both materials must land somewhere.
void LayTwoMaterials(platform::SkinnedMeshRenderer& renderer, std::shared_ptr<platform::Material> slot0,
                     std::shared_ptr<platform::Material> slot1);
