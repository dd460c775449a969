#pragma once
// The grid skin shop: every skin of the catalogue as an item in groups of six. An unowned skin is
// bought with coins and worn at once; an owned one is put on from its item. Two video buttons ask
// for a rewarded video that gives a random unowned skin or 200 coins; the rewards arrive as
// GET_RANDOM_SKIN and GET_FREE_MONEY, which GiveRandomSkin and GiveFreeMoney grant.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui/skin.h"

class SkinItem;

class SkinsPanel : public platform::Behaviour {
 public:
  static constexpr int kItemsPerGroup = 6;
  static constexpr int kFreeMoney = 200;
  // How long the not-enough-coins picture stays before it fades, and how long the fade takes.
  static constexpr float kNotEnoughCashHold = 1.0f;
  static constexpr float kNotEnoughCashFade = 1.0f;

  static platform::Ref<SkinsPanel> Instance;

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> closeButton;
  // The catalogue; items hold pointers into it, so it is not resized once the shop has opened.
  std::vector<Skin> skins;
  platform::Prefab skinPrefab;
  std::vector<platform::Ref<platform::Transform>> skinPanelsParentTransforms;
  platform::Ref<platform::Image> notEnoughCashImg;
  platform::Ref<platform::AudioClip> buttonSfx;
  platform::Ref<platform::Button> randomSkinButton;
  platform::Ref<platform::GameObject> randomSkinPanel;
  platform::Ref<platform::Image> randomSkinImg;
  platform::Ref<platform::Button> niceButton;
  platform::Ref<platform::Button> getMoneyButton;

  bool isInitialized = false;
  Skin* randomSkin = nullptr;
  std::vector<platform::Ref<SkinItem>> skinItems;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OpenPanel();
  // Hides the shop and announces CLOSE_SKINS, on which the menu refreshes its new-skin badge.
  void ClosePanel();
  void Init();
  void LoadBoughtSkins();
  void OnSkinBought(const Skin& s);
  void ShowNotEnoughCash();
  void HideNotEnoughCash();
  void GetRandomSkin();
  void GiveRandomSkin();
  void CloseRandomSkinPanel();
  void GetMoney();
  void GiveFreeMoney();

  // An unowned skin drawn uniformly, or none when every skin is owned.
  Skin* RandomSkin();
  // The skin's index in the catalogue, or 0 when it is not there.
  int GetSkinIndex(const Skin& skin) const;

  // Marks the item of the skin the player wears; called whenever the shop is shown.
  void ShowWornSkin();

 private:
  std::vector<Skin*> UnownedSkins();
};

class SkinItem : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> skinImg;
  platform::Ref<platform::Text> costText;
  platform::Ref<platform::Button> buyButton;
  platform::Ref<platform::Button> useButton;
  platform::Ref<platform::Image> typeImage;
  platform::Ref<platform::Sprite> uncommonSpr;
  platform::Ref<platform::Sprite> rareSpr;
  platform::Ref<platform::Sprite> epicSpr;
  // The item's card and the looks it takes while its skin is the one worn.
  platform::Ref<platform::Image> card;
  platform::Ref<platform::Sprite> cardSpr;
  platform::Ref<platform::Sprite> wornCardSpr;
  platform::Ref<platform::GameObject> wornMark;

  Skin* skin = nullptr;
  Skin* GetSkin() const { return skin; }

  void OnEnable() override;
  void OnDisable() override;

  void Setup(Skin& s);
  void UpdateButtons();
  void Buy();
  void Use();
  void GetFromRandomButton();
  void ShowWorn(bool worn);
};
