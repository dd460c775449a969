#pragma once
// ArenaCards: the boot screen's choice of arena. One card per arena; the card of the arena chosen
// last (kept in the settings store) is highlighted and is the one Enter, Space and the pad's A press
// and where the keys' focus starts. A tap on a card remembers it, registers that arena's builder at
// the arena's build index and loads it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

class ArenaCards : public platform::Behaviour {
 public:
  struct Card {
    std::string arena;  // the arena's name, as the settings store keeps it
    platform::Ref<platform::Button> button;
    platform::Ref<platform::GameObject> highlight;  // shown on the remembered card only
  };
  std::vector<Card> cards;
  // Registers the named arena's builder at `arenaScene`.
  std::function<void(platform::Engine&, std::string_view)> registerArena;
  int arenaScene = 1;
  platform::Ref<platform::AudioClip> buttonSfx;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The card of the arena chosen last; the first card when none is stored or the stored name is
  // not one of the cards. -1 without cards.
  int RememberedCard() const;
  // Remembers the card's arena and loads it, once: a second press before the load is ignored.
  void Choose(int card);

 private:
  bool chosen_ = false;
};
