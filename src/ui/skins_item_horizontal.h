#pragma once
// SkinsItemHorizontal: one skin in the carousel shop's row. A locked skin keeps the template's
// look, and its picture (which carries the tap) stays off, so only owned skins take taps; tapping
// one puts it on.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui/skin.h"

class SkinsItemHorizontal : public platform::Behaviour {
 public:
  // The picture; the item's tap button sits on the same object.
  platform::Ref<platform::Image> skinImg;
  // The rarity badge, and the rarity's name written on it once the skin is owned.
  platform::Ref<platform::Image> typeImage;
  platform::Ref<platform::Text> typeText;
  // What a locked item shows where the picture goes; hidden once the skin is owned.
  platform::Ref<platform::GameObject> lockedFace;
  // Badges of an owned skin that has been tapped, and of one that has not.
  platform::Ref<platform::Sprite> uncommonActiveSpr;
  platform::Ref<platform::Sprite> rareActiveSpr;
  platform::Ref<platform::Sprite> epicActiveSpr;
  platform::Ref<platform::Sprite> uncommonNotActiveSpr;
  platform::Ref<platform::Sprite> rareNotActiveSpr;
  platform::Ref<platform::Sprite> epicNotActiveSpr;
  // The record in the shop's catalogue; the shop outlives its items.
  Skin* skin = nullptr;

  Skin* GetSkin() const { return skin; }

  void OnEnable() override;
  void OnDisable() override;

  void Init(Skin& s);
  void UpdateUI();
  // The tap: an owned skin's badge turns to its tapped look, and the skin is put on.
  void Setup();
  void GetFromRandomButton();

 private:
  void SetBadge(bool active);
};
