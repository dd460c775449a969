/*
 * Fills the grid of skin items and handles buying, wearing and giving skins. Events and button
 * presses enter through SkinsPanel or SkinItem, change the Bought flag on a record of the
 * catalogue, and have the record's index stored as owned. The panel and its items share those
 * records by address, so a change made by one shows in the other once the item's buttons are
 * refreshed. The items are built on the first OpenPanel; later openings only bring the worn mark
 * up to date. A purchase runs from the item's Buy through OnSkinBought and ends by closing the
 * shop.
 */
#include "ui/skins_panel.h"

#include <fmt/format.h>

#include <charconv>
#include <cstddef>
#include <string>

#include "core/audio_manager.h"
#include "core/characters_manager.h"
#include "core/event_manager.h"
#include "core/profile_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_api.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"
#include "services/advertisement_manager.h"

using namespace platform;

Ref<SkinsPanel> SkinsPanel::Instance;

void SkinsPanel::Awake() {
  Instance = this;
}

// Listening lasts only while this component is enabled, so it has to stay enabled while the panel
// object is hidden, or OPEN_SKINS would not reach it.
void SkinsPanel::OnEnable() {
  EventManager::Listen(EventKind::OPEN_SKINS, Listener::Of(this, &SkinsPanel::OpenPanel));
  EventManager::Listen(EventKind::NOT_ENOUGH_MONEY_TO_BUY_SKIN,
                       Listener::Of(this, &SkinsPanel::ShowNotEnoughCash));
  EventManager::Listen(EventKind::GET_RANDOM_SKIN, Listener::Of(this, &SkinsPanel::GiveRandomSkin));
  EventManager::Listen(EventKind::GET_FREE_MONEY, Listener::Of(this, &SkinsPanel::GiveFreeMoney));
  if (closeButton) closeButton->onClick.AddListener([this] { ClosePanel(); });
  if (randomSkinButton) randomSkinButton->onClick.AddListener([this] { GetRandomSkin(); });
  if (niceButton) niceButton->onClick.AddListener([this] { CloseRandomSkinPanel(); });
  if (getMoneyButton) getMoneyButton->onClick.AddListener([this] { GetMoney(); });
}

void SkinsPanel::OnDisable() {
  EventManager::Unlisten(EventKind::OPEN_SKINS, Listener::Of(this, &SkinsPanel::OpenPanel));
  EventManager::Unlisten(EventKind::NOT_ENOUGH_MONEY_TO_BUY_SKIN,
                         Listener::Of(this, &SkinsPanel::ShowNotEnoughCash));
  EventManager::Unlisten(EventKind::GET_RANDOM_SKIN, Listener::Of(this, &SkinsPanel::GiveRandomSkin));
  EventManager::Unlisten(EventKind::GET_FREE_MONEY, Listener::Of(this, &SkinsPanel::GiveFreeMoney));
  for (const Ref<Button>* button : {&closeButton, &randomSkinButton, &niceButton, &getMoneyButton}) {
    if (*button) (*button)->onClick.RemoveAllListeners();
  }
}

void SkinsPanel::OpenPanel() {
  if (panel) panel->SetActive(true);
  PlaySfx(buttonSfx);
  Init();
  ShowWornSkin();
}

void SkinsPanel::ClosePanel() {
  if (panel) panel->SetActive(false);
  PlaySfx(buttonSfx);
  EventManager::Trigger(EventKind::CLOSE_SKINS);
}

// Items are made on the first opening only, and kept for the life of the scene.
void SkinsPanel::Init() {
  if (isInitialized) return;
  isInitialized = true;
  // Ownership is loaded before the items are made, because SkinItem::Setup reads Bought to choose
  // between the buy and use buttons.
  LoadBoughtSkins();
  for (std::size_t i = 0; i < skins.size(); ++i) {
    // Whole division fills the groups in catalogue order: skins 0 to 5 go to group 0, skin 6
    // starts group 1, and skin 13 lands in group 2.
    const std::size_t group = i / kItemsPerGroup;
    Transform* parent = group < skinPanelsParentTransforms.size() && skinPanelsParentTransforms[group]
                            ? skinPanelsParentTransforms[group].get()
                            : nullptr;
    // A skin left out here has no item but stays in the catalogue, so RandomSkin can still draw
    // it.
    if (!parent || !skinPrefab) {
      Debug::LogWarning(fmt::format("Skins shop: no place for the item of skin {}; it is left out", i));
      continue;
    }
    GameObject& made = Instantiate(skinPrefab, parent);
    SkinItem* item = made.GetComponent<SkinItem>();
    if (!item) continue;
    item->Setup(skins[i]);
    skinItems.emplace_back(item);
  }
}

void SkinsPanel::LoadBoughtSkins() {
  ::LoadBoughtSkins(skins);
}

void SkinsPanel::OnSkinBought(const Skin& s) {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    // The match is by address, so the caller must pass the catalogue's own record; a copy with
    // equal fields would match nothing and would not be stored.
    if (&skins[i] != &s) continue;
    skins[i].Bought = true;
    StoreSkinBought(static_cast<int>(i));
  }
}

void SkinsPanel::ShowNotEnoughCash() {
  if (!notEnoughCashImg) return;
  notEnoughCashImg->gameObject().SetActive(true);
  // A fade still running from an earlier flash would pull the picture back down.
  Tween::KillTweensOf(*notEnoughCashImg);
  TweenFade(*notEnoughCashImg, 1, 0);
  // Restarts the hold: a second shortage 0.6 into a hold of 1.0 would otherwise fade at 1.0, after
  // only 0.4; this way it stays until 1.6.
  CancelInvoke(&SkinsPanel::HideNotEnoughCash);
  Invoke(&SkinsPanel::HideNotEnoughCash, kNotEnoughCashHold);
}

// Fades to transparent; the object stays active.
void SkinsPanel::HideNotEnoughCash() {
  if (notEnoughCashImg) TweenFade(*notEnoughCashImg, 0, kNotEnoughCashFade);
}

void SkinsPanel::GetRandomSkin() {
  PlaySfx(buttonSfx);
  if (AdvertisementManager::Instance) AdvertisementManager::Instance->ShowRewardedAdToGetRandomSkin();
}

std::vector<Skin*> SkinsPanel::UnownedSkins() {
  std::vector<Skin*> unowned;
  for (Skin& s : skins) {
    if (!s.Bought) unowned.push_back(&s);
  }
  return unowned;
}

Skin* SkinsPanel::RandomSkin() {
  const std::vector<Skin*> unowned = UnownedSkins();
  if (unowned.empty()) return nullptr;
  return unowned[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unowned.size())))];
}

// The reward of a watched video: stored as owned at once, worn only once the player presses Nice.
void SkinsPanel::GiveRandomSkin() {
  Skin* drawn = RandomSkin();
  // With every skin owned nothing is touched: the video button stays and no reward panel opens.
  if (!drawn) return;
  randomSkin = drawn;
  if (randomSkinButton) randomSkinButton->gameObject().SetActive(false);
  if (randomSkinPanel) randomSkinPanel->SetActive(true);
  if (randomSkinImg) randomSkinImg->sprite = drawn->Sprite.get();
  drawn->Bought = true;
  OnSkinBought(*drawn);
  // Before the first opening there are no items and this does nothing; Init later builds the item
  // from the stored ownership.
  for (const Ref<SkinItem>& item : skinItems) {
    if (item && item->GetSkin() == drawn) item->GetFromRandomButton();
  }
}

void SkinsPanel::CloseRandomSkinPanel() {
  PlaySfx(buttonSfx);
  if (randomSkinButton) randomSkinButton->gameObject().SetActive(true);
  // The skin is put on before ShowWornSkin runs, because that compares each item with the name
  // CharactersManager holds at that moment.
  if (randomSkin && CharactersManager::Instance) CharactersManager::Instance->SetupSkin(*randomSkin);
  if (randomSkinPanel) randomSkinPanel->SetActive(false);
  ShowWornSkin();
}

void SkinsPanel::GetMoney() {
  PlaySfx(buttonSfx);
  if (AdvertisementManager::Instance) AdvertisementManager::Instance->ShowRewardedAdToGetMoney();
}

void SkinsPanel::GiveFreeMoney() {
  if (ProfileManager::instance) ProfileManager::instance->AddCash(kFreeMoney);
}

int SkinsPanel::GetSkinIndex(const Skin& skin) const {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    if (&skins[i] == &skin) return static_cast<int>(i);
  }
  return 0;
}

void SkinsPanel::ShowWornSkin() {
  const std::string worn = CharactersManager::Instance ? CharactersManager::Instance->currentSkinName : "";
  for (const Ref<SkinItem>& item : skinItems) {
    if (item && item->GetSkin()) item->ShowWorn(item->GetSkin()->Bought && item->GetSkin()->meshName == worn);
  }
}

void SkinItem::OnEnable() {
  if (buyButton) buyButton->onClick.AddListener([this] { Buy(); });
  if (useButton) useButton->onClick.AddListener([this] { Use(); });
}

// Without this, each new enabling would add another handler and one press would run Buy or Use
// more than once.
void SkinItem::OnDisable() {
  if (buyButton) buyButton->onClick.RemoveAllListeners();
  if (useButton) useButton->onClick.RemoveAllListeners();
}

void SkinItem::Setup(Skin& s) {
  skin = &s;
  if (skinImg) skinImg->sprite = s.Sprite.get();
  if (costText) costText->text = std::to_string(s.Cost);
  UpdateButtons();
  if (typeImage) {
    switch (s.Type) {
      case SkinType::Uncommon:
        typeImage->sprite = uncommonSpr;
        break;
      case SkinType::Rare:
        typeImage->sprite = rareSpr;
        break;
      case SkinType::Epic:
        typeImage->sprite = epicSpr;
        break;
    }
  }
}

// An unowned skin keeps the template's buttons: buy shown, use hidden.
void SkinItem::UpdateButtons() {
  if (!skin || !skin->Bought) return;
  if (useButton) useButton->gameObject().SetActive(true);
  if (buyButton) buyButton->gameObject().SetActive(false);
}

void SkinItem::Buy() {
  if (!skin || !costText) return;
  // The price is the number the player reads on the item.
  const std::string& shown = costText->text;
  int price = 0;
  const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), price);
  // The whole text must be a number: "250" passes, while "250 c" stops after three characters and
  // is refused, as are an empty text and a leading space. A negative price is refused because
  // AddCash(-price) would then pay the player.
  if (error != std::errc{} || end != shown.data() + shown.size() || price < 0) {
    Debug::LogWarning(
        fmt::format("Skins shop: the price \"{}\" is not a whole number; nothing is bought", shown));
    return;
  }
  // Having exactly the price is enough. A missing profile counts as a shortage, so the AddCash
  // below has a profile to work on.
  if (!ProfileManager::instance || ProfileManager::instance->cash < price) {
    EventManager::Trigger(EventKind::NOT_ENOUGH_MONEY_TO_BUY_SKIN);
    return;
  }
  if (CharactersManager::Instance) CharactersManager::Instance->SetupSkin(*skin);
  if (SkinsPanel::Instance) SkinsPanel::Instance->OnSkinBought(*skin);
  ProfileManager::instance->AddCash(-price);
  // OnSkinBought has already set this when the panel exists; setting it here lets UpdateButtons
  // swap the buttons without a panel too.
  skin->Bought = true;
  UpdateButtons();
  if (SkinsPanel::Instance) SkinsPanel::Instance->ClosePanel();
}

void SkinItem::Use() {
  if (skin && CharactersManager::Instance) CharactersManager::Instance->SetupSkin(*skin);
  if (SkinsPanel::Instance) SkinsPanel::Instance->ClosePanel();
}

void SkinItem::GetFromRandomButton() {
  if (skin) skin->Bought = true;
  UpdateButtons();
}

void SkinItem::ShowWorn(bool worn) {
  if (card) card->sprite = worn ? wornCardSpr : cardSpr;
  if (wornMark) wornMark->SetActive(worn);
}
