#pragma once
// ArenaChoice: the engine's memory, across scene loads, of which arena is registered at the arena's
// build index and whether the next boot shows the arena cards. The cards are asked for once at the
// program's start (when no arena was named) and by the back buttons of the arenas' menus; every other
// load of the boot scene (the round HUD's and the crown chase's restarts) goes straight on.

#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"

class ArenaChoice final : public platform::EngineSystem {
 public:
  // The settings key of the arena last chosen on the cards, by name ("classic", "hexagon", ...).
  static constexpr std::string_view kLastArenaKey = "LastArena";

  explicit ArenaChoice(platform::Engine&) {}

  // The arena whose builder is registered at the arena's build index.
  const std::string& arena() const { return arena_; }
  void SetArena(std::string name) { arena_ = std::move(name); }

  // The next load of the boot scene shows the cards.
  void AskForCards() { cardsAsked_ = true; }
  bool cardsAsked() const { return cardsAsked_; }
  // Called by the boot scene: whether this boot shows the cards; the ask is used up by it.
  bool TakeCardsAsk();

  // What a back button does: the cards are asked for and the boot scene (build index 0) is loaded
  // at the end of the frame.
  static void BackToCards(platform::Engine& engine);

 private:
  std::string arena_;
  bool cardsAsked_ = false;
};
