#pragma once
// Skin: one look the shops sell, and the catalogue both shops show. A skin's identity is its
// position in the catalogue, which also names its stored ownership key and, in the round-HUD
// flow, its mesh; the menu-driven flow finds its mesh by `meshName`.

#include <memory>
#include <string>
#include <vector>

#include "ui/skin_type.h"

namespace platform {
class Engine;
class Material;
class Sprite;
}  // namespace platform

struct Skin {
  std::shared_ptr<platform::Sprite> Sprite = nullptr;
  int Cost = 0;
  bool Bought = false;
  SkinType Type = SkinType::Uncommon;
  std::string meshName = {};
  std::shared_ptr<platform::Material> material = nullptr;
};

// The catalogue in its order, pictures and materials made for this engine, every skin unowned
// (ownership is read from the stored settings by LoadBoughtSkins).
std::vector<Skin> SkinCatalogue(platform::Engine& engine);

// "Skin" + index + "Bought": holds 1 once the skin at that index is owned.
std::string SkinBoughtKey(int index);
bool IsSkinBought(int index);
// Only ever writes 1: ownership is never taken back.
void StoreSkinBought(int index);
// Sets `Bought` of every skin whose key says owned; never clears it.
void LoadBoughtSkins(std::vector<Skin>& skins);
