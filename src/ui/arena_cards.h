#pragma once
// ArenaCards: the boot screen's choice of arena. One card per arena; the card of the arena chosen
// last (kept in the settings store) is highlighted and is the one Enter, Space and the pad's A press
// and where the keys' focus starts. A tap on a card remembers it, registers that arena's builder at
// the arena's build index and loads it. In a wide window the cards stand in one row.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/vector2.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

class ArenaCards : public platform::Behaviour {
 public:
  struct Card {
    std::string arena;  // the arena's name, as the settings store keeps it
    platform::Ref<platform::Button> button;
    platform::Ref<platform::GameObject> highlight;  // shown on the remembered card only
    // Shown on the remembered card when the store holds a choice (not on the first card by default).
    platform::Ref<platform::GameObject> lastPlayedTag;
    // Where the card sits, and its place and scale in a narrower window and in a wide one.
    platform::Ref<platform::RectTransform> slot;
    platform::Vector2 tallPlace{};
    platform::Vector2 widePlace{};
    float wideScale = 1;
  };
  std::vector<Card> cards;
  // The cards' canvas: it matches the window's width when the window is narrower than the
  // reference canvas and its height otherwise, so that no card is cut off on either kind of window.
  platform::Ref<platform::Canvas> canvas;
  // Registers the named arena's builder at `arenaScene`.
  std::function<void(platform::Engine&, std::string_view)> registerArena;
  int arenaScene = 1;
  // A window at least this many times as wide as tall takes the wide places: one row of four
  // larger cards fits the canvas from there (its height is matched, so its width grows).
  static constexpr float kWideAspect = 1.55f;
  platform::Ref<platform::AudioClip> buttonSfx;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Lays the cards out for the window's shape when it changes.
  void Update() override;

  // The card of the arena chosen last; the first card when none is stored or the stored name is
  // not one of the cards. -1 without cards.
  int RememberedCard() const;
  // Remembers the card's arena and loads it, once: a second press before the load is ignored.
  void Choose(int card);

 private:
  void LayOut(bool wide);
  bool chosen_ = false;
  int laidOutWide_ = -1;  // the layout in place: -1 none laid out, 0 tall, 1 wide
};
