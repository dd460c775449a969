/*
 * Shows one skin of the horizontal shop and applies it when its picture is tapped. Init must come
 * first, since the other steps do nothing until a skin is set. The item works on the caller's Skin
 * through a pointer, so a purchase marked here is seen by whoever holds that skin.
 */
#include "ui/skins_item_horizontal.h"

#include "characters/mesh_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "ui/skins_panel_horizontal.h"

using namespace platform;

namespace {

const char* RarityLabel(SkinType type) {
  switch (type) {
    case SkinType::Uncommon:
      return "UNCOMMON";
    case SkinType::Rare:
      return "RARE";
    case SkinType::Epic:
      return "EPIC";
  }
  // Reached only by a value outside the enum, since each rarity returns above.
  return "";
}

}  // namespace

void SkinsItemHorizontal::OnEnable() {
  if (!skinImg) return;
  if (auto* button = skinImg->GetComponent<Button>()) {
    // The listener keeps a Ref to the item and tests it at each click before using it.
    button->onClick.AddListener([self = Ref<SkinsItemHorizontal>(this)] {
      if (self) self->Setup();
    });
  }
}

void SkinsItemHorizontal::OnDisable() {
  if (!skinImg) return;
  if (auto* button = skinImg->GetComponent<Button>()) button->onClick.RemoveAllListeners();
}

void SkinsItemHorizontal::Init(Skin& s) {
  // Keeps the address, not a copy: the Skin must outlive the item and stay where it is, so a
  // vector holding it must not reallocate.
  skin = &s;
  // A skin not yet bought leaves the item looking as it was set up, locked face included.
  if (s.Bought) UpdateUI();
}

void SkinsItemHorizontal::UpdateUI() {
  if (!skin) return;
  // Unlocking draws the inactive badge; the active one comes with a tap, in Setup.
  SetBadge(false);
  if (typeText) typeText->text = RarityLabel(skin->Type);
  if (lockedFace) lockedFace->SetActive(false);
  if (skinImg) {
    skinImg->SetEnabled(true);
    skinImg->sprite = skin->Sprite.get();
  }
}

void SkinsItemHorizontal::Setup() {
  if (!skin) return;
  if (skin->Bought) SetBadge(true);
  // Owned or not: a locked item's picture is off, so its tap never gets here.
  if (MeshManager::instance && SkinsPanelHorizontal::Instance) {
    // The mesh is chosen by the skin's index, which the panel finds from the pointer.
    MeshManager::instance->ApplySkin(SkinsPanelHorizontal::Instance->GetSkinIndex(skin));
  }
}

// Marks the skin as owned in memory only; nothing here writes the stored ownership key.
void SkinsItemHorizontal::GetFromRandomButton() {
  if (!skin) return;
  skin->Bought = true;
  UpdateUI();
}

// Picks the sprite by rarity and state; for example, a Rare skin gets rareActiveSpr when active
// and rareNotActiveSpr otherwise.
void SkinsItemHorizontal::SetBadge(bool active) {
  if (!typeImage || !skin) return;
  switch (skin->Type) {
    case SkinType::Uncommon:
      typeImage->sprite = active ? uncommonActiveSpr : uncommonNotActiveSpr;
      break;
    case SkinType::Rare:
      typeImage->sprite = active ? rareActiveSpr : rareNotActiveSpr;
      break;
    case SkinType::Epic:
      typeImage->sprite = active ? epicActiveSpr : epicNotActiveSpr;
      break;
  }
}
