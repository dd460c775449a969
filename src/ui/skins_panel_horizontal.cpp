/*
 * Runs the carousel shop and the daily rewards' draw, which also works where there is no shop. A
 * gift made in the shop ends in Present, which marks the record, has OnSkinBought store and report
 * it, and refreshes its item; CloseRandomSkinPanel then puts the skin on. Draws take only unowned
 * skins, so ownership is loaded before each draw. OpenPanel and ClosePanel mirror each other:
 * camera, character, hidden screens and camera follow are changed by the one and set back by the
 * other.
 */
#include "ui/skins_panel_horizontal.h"

#include <cstddef>

#include <fmt/format.h>

#include "characters/mesh_manager.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "core/upcoming.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"
#include "ui/skins_item_horizontal.h"

using namespace platform;

Ref<SkinsPanelHorizontal> SkinsPanelHorizontal::Instance;

namespace {

// The unowned skins, in catalogue order.
std::vector<int> Unowned(const std::vector<Skin>& skins) {
  std::vector<int> out;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    if (!skins[i].Bought) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::optional<int> Pick(const std::vector<int>& candidates) {
  if (candidates.empty()) return std::nullopt;
  return candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

// A skin newly owned: its mesh name and how it was obtained ("random_currency", "random_ads",
// "random_daily_reward").
void ReportSkinUnlock(Engine& engine, const std::string& meshName, std::string_view unlockType) {
  engine.analytics().Parameterised().ReportEvent("skin_unlock", {
                                                                    {"skin_type", std::string("skin")},
                                                                    {"skin_name", meshName},
                                                                    {"unlock_type", std::string(unlockType)},
                                                                });
}

}  // namespace

std::optional<int> DrawSkinOfRarity(const std::vector<Skin>& skins, SkinType rarity) {
  const std::vector<int> unowned = Unowned(skins);
  if (unowned.empty()) return std::nullopt;
  // Only skins the player lacks: a skin day always brings something new while anything is left.
  std::vector<int> ofRarity;
  for (int i : unowned) {
    if (skins[static_cast<std::size_t>(i)].Type == rarity) ofRarity.push_back(i);
  }
  // With skins 1, 4 and 7 unowned and only 4 and 7 Rare, a Rare draw picks from 4 and 7, while an
  // Epic draw finds none and picks from all three.
  return Pick(ofRarity.empty() ? unowned : ofRarity);
}

void GiveRandomSkin(Engine& engine, SkinType rarity, std::string_view unlockType) {
  if (SkinsPanelHorizontal::Instance) {
    SkinsPanelHorizontal::Instance->GiveRandomSkin(rarity, unlockType);
    return;
  }
  // This catalogue is dropped when the call returns; what lasts is the index passed to
  // StoreSkinBought. Ownership is loaded before the draw so that no owned skin is drawn again.
  std::vector<Skin> skins = SkinCatalogue(engine);
  ::LoadBoughtSkins(skins);
  const std::optional<int> chosen = DrawSkinOfRarity(skins, rarity);
  if (!chosen) {
    engine.log().Info("Skin reward: every skin is owned already; nothing given");
    return;
  }
  const Skin& skin = skins[static_cast<std::size_t>(*chosen)];
  StoreSkinBought(*chosen);
  ReportSkinUnlock(engine, skin.meshName, unlockType);
  engine.log().Info(fmt::format("Skin reward: \"{}\" (skin {}) is now owned", skin.meshName, *chosen));
}

void SkinsPanelHorizontal::Awake() {
  Instance = this;
}

void SkinsPanelHorizontal::Start() {
  EventManager::Listen(EventKind::OPEN_SKINS, Listener::Of(this, &SkinsPanelHorizontal::OpenPanel));
  EventManager::Listen(EventKind::NOT_ENOUGH_MONEY_TO_BUY_SKIN,
                       Listener::Of(this, &SkinsPanelHorizontal::ShowNotEnoughCash));
  EventManager::Listen(EventKind::GET_RANDOM_SKIN,
                       Listener::Of(this, &SkinsPanelHorizontal::GiveRandomSkinForVideo));
  EventManager::Listen(EventKind::GET_FREE_MONEY, Listener::Of(this, &SkinsPanelHorizontal::GiveFreeMoney));
  // The click handlers test this Ref on each press, so a press after the panel is gone does
  // nothing.
  const Ref<SkinsPanelHorizontal> self(this);
  if (closeButton)
    closeButton->onClick.AddListener([self] {
      if (self) self->ClosePanel();
    });
  if (randomSkinButton)
    randomSkinButton->onClick.AddListener([self] {
      if (self) self->GetRandomSkin();
    });
  if (niceButton)
    niceButton->onClick.AddListener([self] {
      if (self) self->CloseRandomSkinPanel();
    });
  if (getMoneyButton)
    getMoneyButton->onClick.AddListener([self] {
      if (self) self->GetMoney();
    });
}

void SkinsPanelHorizontal::OnDisable() {
  EventManager::Unlisten(EventKind::OPEN_SKINS, Listener::Of(this, &SkinsPanelHorizontal::OpenPanel));
  EventManager::Unlisten(EventKind::NOT_ENOUGH_MONEY_TO_BUY_SKIN,
                         Listener::Of(this, &SkinsPanelHorizontal::ShowNotEnoughCash));
  EventManager::Unlisten(EventKind::GET_RANDOM_SKIN,
                         Listener::Of(this, &SkinsPanelHorizontal::GiveRandomSkinForVideo));
  EventManager::Unlisten(EventKind::GET_FREE_MONEY, Listener::Of(this, &SkinsPanelHorizontal::GiveFreeMoney));
  for (const Ref<Button>& button : {closeButton, randomSkinButton, niceButton, getMoneyButton}) {
    if (button) button->onClick.RemoveAllListeners();
  }
}

void SkinsPanelHorizontal::SwingCamera(float fieldOfView, float height) {
  Camera* camera = Camera::main();
  if (!camera) return;
  Tween::FieldOfView(*camera, fieldOfView, kSwingSeconds);
  // Heights are over the player's character, whichever floor the round stands on.
  const GameObject* player = FindWithTag("Player");
  const float base = player ? player->transform().position().y : 0.0f;
  // For a character at height 2 the camera goes to 8.8 on opening, with openHeight 6.8, and to 11
  // on closing, with closedHeight 9.
  Tween::MoveY(camera->transform(), base + height, kSwingSeconds);
}

void SkinsPanelHorizontal::TurnPlayerToCamera() {
  GameObject* player = FindWithTag("Player");
  const Camera* camera = Camera::main();
  if (!player || !camera) return;
  Transform& body = player->transform();
  Vector3 toCamera = camera->transform().position() - body.position();
  // Dropping the height keeps the body upright, and since the swing moves the camera only in
  // height, the facing holds while it runs.
  toCamera.y = 0;
  // A camera straight above gives no direction to face, so the character stays as it is.
  if (toCamera.magnitude() < 1e-3f) return;
  // Recorded once per opening: a second turn before the shop closes must not replace the rotation
  // to go back to.
  if (!playerTurnedFrom_) playerTurnedFrom_ = body.rotation();
  body.SetRotation(Quaternion::LookRotation(toCamera.normalized()));
}

void SkinsPanelHorizontal::TurnPlayerBack() {
  if (!playerTurnedFrom_) return;
  if (GameObject* player = FindWithTag("Player")) player->transform().SetRotation(*playerTurnedFrom_);
  // Cleared even if no player was found, so the next opening records a fresh rotation.
  playerTurnedFrom_.reset();
}

void SkinsPanelHorizontal::OpenPanel() {
  // The follow is switched off before the swing so the two do not move the camera against each
  // other.
  if (smoothCameraFollow) smoothCameraFollow->SetEnabled(false);
  SwingCamera(kOpenFieldOfView, openHeight);
  TurnPlayerToCamera();
  for (const Ref<GameObject>& screen : hiddenWhileOpen) {
    if (screen) screen->SetActive(false);
  }
  if (panel) panel->SetActive(true);
  PlaySfx(buttonSfx);
  Init();
}

void SkinsPanelHorizontal::ClosePanel() {
  if (panel) panel->SetActive(false);
  for (const Ref<GameObject>& screen : hiddenWhileOpen) {
    if (screen) screen->SetActive(true);
  }
  PlaySfx(buttonSfx);
  SwingCamera(kClosedFieldOfView, closedHeight);
  TurnPlayerBack();
  if (smoothCameraFollow) smoothCameraFollow->SetEnabled(true);
  EventManager::Trigger(EventKind::CLOSE_SKINS);
}

void SkinsPanelHorizontal::Init() {
  if (isInitialized) return;
  isInitialized = true;
  LoadBoughtSkins();
  // Taken by reference because Present finds an item by comparing its skin's address with the
  // catalogue record's.
  for (Skin& skin : skins) {
    GameObject& made = Instantiate(skinPrefab, contentParent ? &contentParent->transform() : nullptr);
    auto* item = made.GetComponent<SkinsItemHorizontal>();
    if (!item) {
      Debug::LogError("The carousel's item template has no SkinsItemHorizontal");
      // The items all come from the same template, so the rest would fail too, and building stops
      // here.
      return;
    }
    if (auto* rect = made.GetComponent<RectTransform>()) {
      // The list does not yet hold this item, so its size is the item's position: with a spacing
      // of 200 the first three sit at 100, 300 and 500.
      rect->SetAnchoredPosition({itemSpacing * (static_cast<float>(skinItems.size()) + 0.5f), 0});
    }
    item->Init(skin);
    skinItems.emplace_back(*item);
    const std::size_t count = skinItems.size();
    // True at 10, 12, 14 and so on: 13 items widen the row twice, by 800 in all. Each growth of
    // 400 makes room for two items at the default spacing of 200.
    if (contentParent && count >= 9 && count % 2 == 0) {
      const Vector2 edge = contentParent->offsetMax();
      contentParent->SetOffsetMax({edge.x + kRowGrowth, edge.y});
    }
  }
}

void SkinsPanelHorizontal::LoadBoughtSkins() {
  ::LoadBoughtSkins(skins);
}

void SkinsPanelHorizontal::OnSkinBought(Skin& s, std::string_view unlockType) {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    if (&skins[i] != &s) continue;
    skins[i].Bought = true;
    StoreSkinBought(static_cast<int>(i));
    ReportSkinUnlock(engine(), s.meshName, unlockType);
  }
}

Skin* SkinsPanelHorizontal::RandomSkin() {
  // Ownership stored by an earlier session counts even before the shop was first opened.
  LoadBoughtSkins();
  const std::optional<int> chosen = Pick(Unowned(skins));
  return chosen ? &skins[static_cast<std::size_t>(*chosen)] : nullptr;
}

int SkinsPanelHorizontal::GetSkinIndex(const Skin* skin) const {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    if (&skins[i] == skin) return static_cast<int>(i);
  }
  return 0;
}

void SkinsPanelHorizontal::Remove1thItem() {
  if (skins.empty()) return;
  // Erasing moves each later record down one place, so an item built for record 3 would then point
  // at what was record 4.
  if (isInitialized) {
    Debug::LogWarning("The carousel's items are built; its first skin stays");
    return;
  }
  skins.erase(skins.begin());
}

void SkinsPanelHorizontal::GiveRandomSkin(std::string_view unlockType) {
  if (Skin* chosen = RandomSkin()) Present(*chosen, unlockType);
}

void SkinsPanelHorizontal::GiveRandomSkin(SkinType skinType, std::string_view unlockType) {
  // Opening first builds the items, so Present has one to refresh; a shop already open is left
  // alone, without a second camera swing.
  if (!panel || !panel->activeSelf()) OpenPanel();
  // Init loads ownership only the first time, so it is read again here.
  LoadBoughtSkins();
  const std::optional<int> chosen = DrawSkinOfRarity(skins, skinType);
  // With every skin owned the shop stays open and shows no gift.
  if (!chosen) return;
  Present(skins[static_cast<std::size_t>(*chosen)], unlockType);
}

// Gives GET_RANDOM_SKIN a listener without parameters and supplies the unlock type.
void SkinsPanelHorizontal::GiveRandomSkinForVideo() {
  GiveRandomSkin(kVideoUnlock);
}

void SkinsPanelHorizontal::Present(Skin& chosen, std::string_view unlockType) {
  randomSkin = &chosen;
  if (randomSkinButton) randomSkinButton->gameObject().SetActive(false);
  if (randomSkinPanel) randomSkinPanel->SetActive(true);
  if (randomSkinImg) randomSkinImg->sprite = chosen.Sprite.get();
  chosen.Bought = true;
  OnSkinBought(chosen, unlockType);
  for (const Ref<SkinsItemHorizontal>& item : skinItems) {
    if (item && item->GetSkin() == &chosen) item->GetFromRandomButton();
  }
}

void SkinsPanelHorizontal::ShowNotEnoughCash() {
  if (!notEnoughCashImg) return;
  notEnoughCashImg->gameObject().SetActive(true);
  TweenFade(*notEnoughCashImg, 1, 0);
  CancelInvoke(&SkinsPanelHorizontal::HideNotEnoughCash);
  Invoke(&SkinsPanelHorizontal::HideNotEnoughCash, 1);
}

void SkinsPanelHorizontal::HideNotEnoughCash() {
  if (notEnoughCashImg) TweenFade(*notEnoughCashImg, 0, 1);
}

void SkinsPanelHorizontal::GetRandomSkin() {
  if (!ProfileManager::instance || ProfileManager::instance->cash < kDrawPrice) {
    ShowNotEnoughCash();
    return;
  }
  // Nothing is left to draw: the coins stay with the player.
  if (!RandomSkin()) {
    PlaySfx(buttonSfx);
    return;
  }
  // Charged only after both checks: 620 coins leave 120.
  ProfileManager::instance->AddCash(-kDrawPrice);
  PlaySfx(buttonSfx);
  // Draws afresh: the skin found above only showed that one was left and may differ from the one
  // given.
  GiveRandomSkin(kCoinsUnlock);
}

void SkinsPanelHorizontal::CloseRandomSkinPanel() {
  PlaySfx(buttonSfx);
  if (randomSkinButton) randomSkinButton->gameObject().SetActive(true);
  // Present has already stored the skin as owned; this only puts it on, by its index in the
  // catalogue.
  if (randomSkin && MeshManager::instance) MeshManager::instance->ApplySkin(GetSkinIndex(randomSkin));
  if (randomSkinPanel) randomSkinPanel->SetActive(false);
}

void SkinsPanelHorizontal::GetMoney() {
  PlaySfx(buttonSfx);
  // No coins are added here; GiveFreeMoney adds them when GET_FREE_MONEY arrives.
  upcoming::RequestRewardedVideo("FreeMoney");
}

void SkinsPanelHorizontal::GiveFreeMoney() {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kVideoCoins);
}
