/*
 * Marks the remembered card, fits the cards to the window and turns one press into a stored choice
 * and a scene load. Awake does the marking and the first layout, then Update checks the window's
 * shape again. Choose writes the key that RememberedCard reads, so a choice marks its card the
 * next time.
 */
#include "ui/arena_cards.h"

#include "core/arena_choice.h"
#include "core/audio_manager.h"
#include "platform/core/scene_api.h"
#include "platform/ui/ui_system.h"

using namespace platform;

void ArenaCards::Awake() {
  const int remembered = RememberedCard();
  const std::string last = Prefs::GetString(ArenaChoice::kLastArenaKey);
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    const Card& card = cards[static_cast<std::size_t>(i)];
    if (card.button) card.button->isDefault = i == remembered;
    if (card.highlight) card.highlight->SetActive(i == remembered);
    if (card.lastPlayedTag) card.lastPlayedTag->SetActive(i == remembered && card.arena == last);
  }
  Update();
}

void ArenaCards::Update() {
  const Vector2 screen = engine().GetOrAddSystem<UiSystem>().screenSize();
  if (canvas) {
    const Vector2 reference = UiSystem::kReferenceResolution;
    // The aspect ratios are compared by cross-multiplying, so a window of zero height causes no
    // division.
    canvas->matchWidthOrHeight = screen.x * reference.y < reference.x * screen.y ? 0.0f : 1.0f;
  }
  // At a height of 1000, a width of 1600 is wide and 1500 is not.
  LayOut(screen.x >= kWideAspect * screen.y);
}

void ArenaCards::LayOut(bool wide) {
  // The initial -1 matches neither 0 nor 1, so the first call lays the cards out.
  if (laidOutWide_ == static_cast<int>(wide)) return;
  laidOutWide_ = static_cast<int>(wide);
  for (const Card& card : cards) {
    if (!card.slot) continue;
    card.slot->SetAnchoredPosition(wide ? card.widePlace : card.tallPlace);
    const float scale = wide ? card.wideScale : 1.0f;
    card.slot->transform().SetLocalScale({scale, scale, 1});
  }
}

void ArenaCards::OnEnable() {
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    const Card& card = cards[static_cast<std::size_t>(i)];
    if (card.button) card.button->onClick.AddListener([this, i] { Choose(i); });
  }
}

// Without this, each hide and show would add another listener to every button.
void ArenaCards::OnDisable() {
  for (const Card& card : cards) {
    if (card.button) card.button->onClick.RemoveAllListeners();
  }
}

int ArenaCards::RememberedCard() const {
  if (cards.empty()) return -1;
  const std::string last = Prefs::GetString(ArenaChoice::kLastArenaKey);
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    if (cards[static_cast<std::size_t>(i)].arena == last) return i;
  }
  return 0;
}

void ArenaCards::Choose(int card) {
  if (chosen_ || card < 0 || card >= static_cast<int>(cards.size())) return;
  chosen_ = true;
  PlaySfx(buttonSfx);
  const std::string& arena = cards[static_cast<std::size_t>(card)].arena;
  Prefs::SetString(ArenaChoice::kLastArenaKey, arena);
  // Registered before the load, so that the chosen builder is in place when arenaScene is loaded.
  if (registerArena) registerArena(engine(), arena);
  SceneManager::LoadScene(arenaScene);
}
