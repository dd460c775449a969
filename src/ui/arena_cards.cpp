#include "ui/arena_cards.h"

#include "core/arena_choice.h"
#include "core/audio_manager.h"
#include "platform/core/scene_api.h"

using namespace platform;

void ArenaCards::Awake() {
  const int remembered = RememberedCard();
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    const Card& card = cards[static_cast<std::size_t>(i)];
    if (card.button) card.button->isDefault = i == remembered;
    if (card.highlight) card.highlight->SetActive(i == remembered);
  }
}

void ArenaCards::OnEnable() {
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    const Card& card = cards[static_cast<std::size_t>(i)];
    if (card.button) card.button->onClick.AddListener([this, i] { Choose(i); });
  }
}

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
  if (registerArena) registerArena(engine(), arena);
  SceneManager::LoadScene(arenaScene);
}
