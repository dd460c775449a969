/*
 * Changes a character's look through a skinned mesh renderer found among its children. Both entry
 * points split by pack: a stick figure gets one material, while a HyperCasual character goes
 * through DressMesh, which sets the mesh and lets LayTwoMaterials fill the slots. Lists are
 * matched by position, so reordering the meshes or the stick-figure materials changes who wears
 * what.
 */
#include "characters/character_mesh_manager.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/render/skinned_mesh_renderer.h"

using namespace platform;

Ref<CharacterMeshManager> CharacterMeshManager::instance;

void LayTwoMaterials(SkinnedMeshRenderer& renderer, std::shared_ptr<Material> slot0,
                     std::shared_ptr<Material> slot1) {
  std::vector<std::shared_ptr<Material>> slots = renderer.sharedMaterials();
  if (slots.size() < 2) {
    Debug::LogWarning(fmt::format("The skinned mesh renderer of \"{}\" has {} material slots; giving it two",
                                  renderer.gameObject().name(), slots.size()));
    slots.resize(2);
  }
  slots[0] = std::move(slot0);
  slots[1] = std::move(slot1);
  // The list is a copy, so the renderer changes only when it is set back whole; slots from 2 on
  // return as they were.
  renderer.SetSharedMaterials(std::move(slots));
}

void CharacterMeshManager::Awake() {
  instance = this;
}

void CharacterMeshManager::InitializeSkin(GameObject& go, const std::string& skinName,
                                          Constants::CharacterPacks pack) {
  auto* renderer = go.GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (!renderer) return;
  if (pack == Constants::CharacterPacks::Stickman) {
    // The name's place in the table is the material's index: "stickman_green" gives 2. An unknown
    // name, or a material list too short for the index, leaves the renderer unchanged.
    const auto* named = std::find(std::begin(kStickmanNames), std::end(kStickmanNames), skinName);
    const auto at = static_cast<std::size_t>(named - std::begin(kStickmanNames));
    if (named != std::end(kStickmanNames) && at < stickmanMaterial.size()) {
      renderer->SetSharedMaterial(stickmanMaterial[at]);
    }
    return;
  }
  if (pack != Constants::CharacterPacks::HyperCasual) return;
  const auto found =
      std::find_if(characterMeshes.begin(), characterMeshes.end(),
                   [&](const std::shared_ptr<Mesh>& mesh) { return mesh && mesh->name() == skinName; });
  // An unknown name falls back to mesh 0. With no meshes at all, DressMesh rejects that index and
  // logs it.
  DressMesh(*renderer,
            found == characterMeshes.end() ? 0 : static_cast<int>(found - characterMeshes.begin()));
}

void CharacterMeshManager::InitializeRandomSkin(GameObject& go, Constants::CharacterPacks pack) {
  auto* renderer = go.GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (!renderer) return;
  if (pack == Constants::CharacterPacks::Stickman) {
    // An empty list has no index to draw, so the character keeps its look.
    if (stickmanMaterial.empty()) return;
    renderer->SetSharedMaterial(stickmanMaterial[static_cast<std::size_t>(
        Random::Range(0, static_cast<int>(stickmanMaterial.size())))]);
    return;
  }
  if (pack != Constants::CharacterPacks::HyperCasual || characterMeshes.empty()) return;
  DressMesh(*renderer, Random::Range(0, static_cast<int>(characterMeshes.size())));
}

void CharacterMeshManager::DressMesh(SkinnedMeshRenderer& renderer, int index) {
  if (index < 0 || index >= static_cast<int>(characterMeshes.size())) {
    Debug::LogError(
        fmt::format("CharacterMeshManager has no mesh {} (it has {})", index, characterMeshes.size()));
    return;
  }
  renderer.SetSharedMesh(characterMeshes[static_cast<std::size_t>(index)]);
  // Index 3 puts skin in slot 0 and baseMaterial in slot 1, index 11 puts zombieSkin and
  // baseMaterial there, and index 12 baseMaterial and skin.
  if (index >= kSwappedFrom) {
    LayTwoMaterials(renderer, baseMaterial, skin);
  } else {
    LayTwoMaterials(renderer, index == kZombieIndex ? zombieSkin : skin, baseMaterial);
  }
}
