#pragma once
// SkinsPanelHorizontal: the hexagon arena's skin shop, one scrolling row of the whole catalogue.
// Owned skins are put on by tapping them; new skins only come by chance: a draw for coins, a
// watched video, or a day of the daily rewards. Opening it swings the camera in onto the player's
// character; closing it swings the camera back and lets it follow again.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/quaternion.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/skin.h"
#include "ui/skin_type.h"

namespace platform {
class Engine;
}
class SkinsItemHorizontal;

class SkinsPanelHorizontal : public platform::Behaviour {
 public:
  static constexpr int kDrawPrice = 500;
  static constexpr int kVideoCoins = 150;
  static constexpr std::string_view kCoinsUnlock = "random_currency";
  static constexpr std::string_view kVideoUnlock = "random_ads";
  // The row grows by this much for every two items from the tenth on.
  static constexpr float kRowGrowth = 400;
  static constexpr float kOpenFieldOfView = 25;
  static constexpr float kClosedFieldOfView = 60;
  static constexpr float kSwingSeconds = 1;

  static platform::Ref<SkinsPanelHorizontal> Instance;

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Button> closeButton;
  std::vector<Skin> skins;
  platform::Prefab skinPrefab;
  // Every item goes under it; its rect is the row that scrolls.
  platform::Ref<platform::RectTransform> contentParent;
  // Items sit this far apart along the row, the first half a step in.
  float itemSpacing = 200;
  platform::Ref<platform::Image> notEnoughCashImg;
  platform::Ref<platform::AudioClip> buttonSfx;
  platform::Ref<platform::Button> randomSkinButton;
  platform::Ref<platform::GameObject> randomSkinPanel;
  platform::Ref<platform::Image> randomSkinImg;
  platform::Ref<platform::Button> niceButton;
  platform::Ref<platform::Button> getMoneyButton;
  // The camera's follow, switched off while the shop is open.
  platform::Ref<platform::Behaviour> smoothCameraFollow;
  // The camera's height over the player's character while the shop is open and after it closed:
  // open, the character stands in the free screen above the row.
  float openHeight = 6.8f;
  float closedHeight = 9.0f;
  // The screen the shop opens over (the start screen's name card and buttons), out of the way of
  // the character while the shop is open.
  std::vector<platform::Ref<platform::GameObject>> hiddenWhileOpen;
  bool isInitialized = false;
  Skin* randomSkin = nullptr;
  std::vector<platform::Ref<SkinsItemHorizontal>> skinItems;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void OpenPanel();
  void ClosePanel();
  void Init();
  void LoadBoughtSkins();
  void OnSkinBought(Skin& s, std::string_view unlockType);
  // A uniform draw among the unowned skins; nothing when every skin is owned.
  void GiveRandomSkin(std::string_view unlockType);
  // The daily rewards' draw: opens the shop, then draws among the unowned skins of that rarity, or
  // among all unowned skins when that rarity has none left.
  void GiveRandomSkin(SkinType skinType, std::string_view unlockType);
  void GiveRandomSkinForVideo();
  // An unowned skin at random, or none when every skin is owned.
  Skin* RandomSkin();
  // The skin's place in the catalogue, 0 when it is not there.
  int GetSkinIndex(const Skin* skin) const;
  // Drops the first record of the catalogue; only before the items are built.
  void Remove1thItem();
  void ShowNotEnoughCash();
  void HideNotEnoughCash();
  // The 500-coin draw.
  void GetRandomSkin();
  void CloseRandomSkinPanel();
  void GetMoney();
  void GiveFreeMoney();

 private:
  void Present(Skin& chosen, std::string_view unlockType);
  void SwingCamera(float fieldOfView, float height);
  // The player's character turns to face the camera while the shop is open, so the look on offer
  // is seen from the front, and turns back when it closes.
  void TurnPlayerToCamera();
  void TurnPlayerBack();
  std::optional<platform::Quaternion> playerTurnedFrom_;
};

// The draw of the daily rewards' skin days: the index of a skin of that rarity that is not owned,
// else of any skin not owned, else nothing.
std::optional<int> DrawSkinOfRarity(const std::vector<Skin>& skins, SkinType rarity);

// A daily skin day in any arena: through the carousel shop where the scene has one; elsewhere the
// same draw on the catalogue, stored as owned and logged.
void GiveRandomSkin(platform::Engine& engine, SkinType rarity, std::string_view unlockType);
