#pragma once
// The two skin managers as each flow's scenes carry them: every look of the catalogue as a mesh
// whose first two sub-meshes are ordered so that the manager's slot layout puts the skin material
// on the body and the trim material on the trim.

#include "content/skin_art.h"

namespace platform {
class Engine;
}
class CharacterMeshManager;
class MeshManager;

namespace scenes {

// Which sub-mesh comes first in each flow's mesh at a catalogue index.
content::SkinSlots CharacterMeshOrder(int index);
content::SkinSlots MeshOrder(int index);

// The menu-driven flow's manager: the bean looks by name, the stick colours as materials.
CharacterMeshManager& AddCharacterMeshManager(platform::Engine& engine);
// The round-HUD flow's manager: every look of the catalogue by index.
MeshManager& AddMeshManager(platform::Engine& engine);

}  // namespace scenes
