/*
 * Carries a menu's one-shot request for the cards into the next boot.
 */
#include "core/arena_choice.h"

#include <utility>

bool ArenaChoice::TakeCardsAsk() {
  return std::exchange(cardsAsked_, false);
}

void ArenaChoice::BackToCards(platform::Engine& engine) {
  engine.GetOrAddSystem<ArenaChoice>().AskForCards();
  engine.LoadScene(0);
}
