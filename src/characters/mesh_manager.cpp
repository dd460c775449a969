/*
 * Puts a mesh from the catalogue on a character and, for the HyperCasual pack, lays two materials
 * over it. Both the player's chosen skin and a random one end in DressMesh, which checks the
 * index. Other code reaches the manager through the static instance, set in Awake.
 */
#include "characters/mesh_manager.h"

#include <fmt/format.h>

#include "characters/character_mesh_manager.h"
#include "characters/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/render/skinned_mesh_renderer.h"

using namespace platform;

Ref<MeshManager> MeshManager::instance;

void MeshManager::Awake() {
  instance = this;
}

void MeshManager::ApplySkin(int skinNum) {
  // Saved before any lookup, so the choice is kept even when no player is in the scene.
  Prefs::SetInt("CurrentSkinIndex", skinNum);
  GameObject* player = FindWithTag("Player");
  if (!player) return;
  auto* renderer = player->GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (!renderer) return;
  const auto* controls = player->GetComponent<Controls>();
  DressMesh(*renderer, skinNum, controls && controls->pack == Constants::CharacterPacks::HyperCasual);
}

void MeshManager::InitializeRandomSkin(GameObject& go, Constants::CharacterPacks pack) {
  if (pack != Constants::CharacterPacks::HyperCasual || meshes.empty()) return;
  auto* renderer = go.GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (!renderer) return;
  // The upper bound is exclusive: with 20 meshes the draw is 0 to 19.
  DressMesh(*renderer, Random::Range(0, static_cast<int>(meshes.size())), true);
}

void MeshManager::DressMesh(SkinnedMeshRenderer& renderer, int index, bool layMaterials) {
  if (index < 0 || index >= static_cast<int>(meshes.size())) {
    Debug::LogError(fmt::format("MeshManager has no mesh {} (it has {})", index, meshes.size()));
    return;
  }
  renderer.SetSharedMesh(meshes[static_cast<std::size_t>(index)]);
  if (!layMaterials) return;
  // Index 11 still gets base then skin; index 12 is the first to get skin then base.
  if (index >= kSwappedFrom) {
    LayTwoMaterials(renderer, skinTexture, baseTexture);
  } else {
    LayTwoMaterials(renderer, baseTexture, skinTexture);
  }
}
