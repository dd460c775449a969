/*
 * Fills two mesh managers from the same catalogue of looks and hands them the materials they dress
 * characters with. For each mesh, an order function compares its index in the manager with that
 * manager's kSwappedFrom to decide which sub-mesh comes first.
 */
#include "scenes/skins.h"

#include <cstddef>

#include "characters/character_mesh_manager.h"
#include "characters/mesh_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace platform;
using namespace content;

namespace scenes {

SkinSlots CharacterMeshOrder(int index) {
  // Up to the zombie the skin material goes in slot 0; from there on in slot 1.
  return index < CharacterMeshManager::kSwappedFrom ? SkinSlots::SkinFirst : SkinSlots::TrimFirst;
}

// The reverse of CharacterMeshOrder: trim comes first up to the swap, skin from there on.
SkinSlots MeshOrder(int index) {
  return index < MeshManager::kSwappedFrom ? SkinSlots::TrimFirst : SkinSlots::SkinFirst;
}

CharacterMeshManager& AddCharacterMeshManager(Engine& engine) {
  auto& manager = engine.CreateGameObject("Character Mesh Manager").AddComponent<CharacterMeshManager>();
  const auto& looks = SkinLooks();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    if (looks[i].figure != SkinFigure::Bean) continue;
    // Counts the meshes added so far, not catalogue entries. If entry 3 is skipped, entry 4
    // becomes mesh 3: `i` still finds the look, but the slot order must follow the mesh's place.
    const int index = static_cast<int>(manager.characterMeshes.size());
    manager.characterMeshes.push_back(SkinMesh(engine, static_cast<int>(i), CharacterMeshOrder(index)));
  }
  manager.baseMaterial = TrimMaterial(engine);
  manager.skin = SkinMaterial(engine);
  manager.zombieSkin = ZombieSkinMaterial(engine);
  manager.stickmanMaterial = StickmanMaterials(engine);
  return manager;
}

MeshManager& AddMeshManager(Engine& engine) {
  auto& manager = engine.CreateGameObject("Mesh Manager").AddComponent<MeshManager>();
  for (std::size_t i = 0; i < SkinLooks().size(); ++i) {
    manager.meshes.push_back(SkinMesh(engine, static_cast<int>(i), MeshOrder(static_cast<int>(i))));
  }
  manager.baseTexture = TrimMaterial(engine);
  manager.skinTexture = SkinMaterial(engine);
  return manager;
}

}  // namespace scenes
