/*
 * Builds the canvas on which a player picks an arena: a title and one card for each entry of
 * kCardArenas. A card is a bare slot holding a highlight ring with its tag and, over them, a
 * button with picture, name and line. The pieces of each card go to one ArenaCards component,
 * together with the places for both layouts and a callback that registers an arena by name. A
 * separate helper makes the button that leads from an arena back to these cards.
 */
#include "scenes/arena_cards.h"

#include <string>
#include <string_view>

#include "content/game_sounds.h"
#include "content/palette.h"
#include "content/sprite_art.h"
#include "core/arena_choice.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "scenes/arenas.h"
#include "scenes/scene_kit.h"
#include "ui/arena_cards.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

const Color kDimmed = palette::Hex(0x1A1A2E, 0.6f);

// Both views point at string literals in TextOf, so a CardText can be copied and kept without
// owning anything.
struct CardText {
  std::string_view title;
  std::string_view line;
};

// Any id without a line of its own gets the classic text, so a new arena in kCardArenas needs an
// entry here or its card will read CLASSIC.
CardText TextOf(std::string_view arena) {
  if (arena == "hexagon") return {"HEXAGON", "Outlast the sinking floor"};
  if (arena == "crown") return {"CROWN", "Keep the crown to win"};
  if (arena == "tiles") return {"TILES", "Find the hidden path"};
  return {"CLASSIC", "Kick them off the island"};
}

constexpr Vector2 kCardSize{480, 590};
constexpr Vector2 kPictureSize{440, 293};
// Card centres from the canvas middle: two rows of two under the title, or in a wide window (whose
// canvas is much wider than the reference) one row of larger cards.
constexpr Vector2 TallPlace(int i) {
  // Even indices go left and the first two go in the upper row: i = 2 gives {-260, -460}.
  return {i % 2 == 0 ? -260.0f : 260.0f, i < 2 ? 170.0f : -460.0f};
}
constexpr float kWideScale = 1.3f;
// One step is (480 + 60) * 1.3 = 702 units, and taking off 1.5 centres four cards: x is -1053,
// -351, 351 and 1053.
constexpr Vector2 WidePlace(int i) {
  return {(static_cast<float>(i) - 1.5f) * (kCardSize.x + 60) * kWideScale, -160.0f};
}

}  // namespace

void BuildArenaCards(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Arena Cards Canvas");
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.matchWidthOrHeight = 1;  // until the cards see the window
  Transform& screen = canvas.transform();

  UiText(screen, "Title",
         {.text = "ZUMBLY",
          .anchor = {0.5f, 1},
          .pos = {0, -200},
          .size = {1000, 170},
          .style = {.size = 120, .color = palette::Yellow, .outline = 8}});
  UiText(screen, "Subtitle",
         {.text = "CHOOSE AN ARENA", .anchor = {0.5f, 1}, .pos = {0, -340}, .size = {1000, 100}, .style = {.size = 64}});

  GameObject& holder = engine.CreateGameObject("Arena cards");
  holder.transform().SetParent(&screen, false);
  auto& cards = holder.AddComponent<ArenaCards>();
  cards.canvas = canvas;
  cards.arenaScene = kArenaScene;
  cards.buttonSfx = GameSounds::Of(engine).click.get();
  // An unknown name registers nothing, so build index 1 keeps the builder it had.
  cards.registerArena = [](Engine& e, std::string_view name) {
    if (const auto arena = ParseArena(name)) RegisterArena(e, *arena);
  };

  // Counts along with kCardArenas to pick the places, which are laid out for four cards: a fifth
  // would get TallPlace(4) = {-260, -460}, on top of the third.
  int i = 0;
  for (const char* arena : kCardArenas) {
    const CardText text = TextOf(arena);
    const std::string name(text.title);
    RectTransform& slot = UiRect(screen, name + " card", {.pos = TallPlace(i), .size = kCardSize});
    // Behind the card: the ring of the arena chosen last, with its label above the card.
    Image& ring = UiImage(slot.transform(), "Last choice",
                          {.sprite = PanelSprite(engine),
                           .size = kCardSize + Vector2{36, 36},
                           .type = ImageType::Sliced,
                           .color = palette::Yellow,
                           .raycastTarget = false});
    // A child of the ring, so hiding the ring's object hides the tag with it.
    Image& tag = UiImage(ring.transform(), "Last choice tag",
                         {.sprite = ButtonSprite(engine, ButtonStyle::Primary),
                          .anchor = {0.5f, 1},
                          .pos = {0, 6},
                          .size = {300, 76},
                          .type = ImageType::Sliced,
                          .raycastTarget = false});
    UiText(tag.transform(), "Last choice label",
           {.text = "LAST PLAYED", .pos = {0, 4}, .size = {290, 70}, .style = {.size = 38, .outline = 3}});

    // Made after the ring and 36 units smaller each way, so a border of 18 units shows around the
    // card. The pictures and texts below are its children and move with it.
    Button& button = UiButton(slot.transform(), name, {.face = PanelSprite(engine), .size = kCardSize});
    // The centre sits 20 + 293 / 2 = 166.5 units below the card's top, which leaves a margin of 20
    // above the picture; its width of 440 leaves the same at either side of 480.
    UiImage(button.transform(), "Picture",
            {.sprite = ArenaPictureSprite(engine, arena),
             .anchor = {0.5f, 1},
             .pos = {0, -20 - kPictureSize.y / 2},
             .size = kPictureSize,
             .raycastTarget = false});
    UiText(button.transform(), "Name",
           {.text = name,
            .anchor = {0.5f, 0},
            .pos = {0, 190},
            .size = {440, 100},
            .style = {.size = 76, .color = palette::Ink, .outline = 0}});
    UiText(button.transform(), "Line",
           {.text = std::string(text.line),
            .anchor = {0.5f, 0},
            .pos = {0, 95},
            .size = {450, 110},
            .style = {.size = 38, .color = kDimmed, .outline = 0}});
    // The slot was built at its tall place; the wide place and scale go along so that the
    // component can move it when the window's shape calls for the other layout.
    cards.cards.push_back({.arena = arena,
                           .button = button,
                           .highlight = ring.gameObject(),
                           .lastPlayedTag = tag.gameObject(),
                           .slot = slot,
                           .tallPlace = TallPlace(i),
                           .widePlace = WidePlace(i),
                           .wideScale = kWideScale});
    ++i;
  }
}

Button& BackToCardsButton(Transform& parent, const RectDef& place) {
  Engine& engine = parent.gameObject().engine();
  Button& button = UiButton(parent, "Arena cards",
                            {.face = RoundIconButtonSprite(engine, "Arena Cards Button", ArenaCardsIconSprite(engine)),
                             .anchor = place.anchor,
                             .pos = place.pos,
                             .size = place.size});
  // Drawn whole, so that the round face keeps its shape at any size.
  button.GetComponent<Image>()->type = ImageType::Simple;
  // The listener holds the engine by reference, so the engine must outlive the button.
  button.onClick.AddPersistentListener([&engine] { ArenaChoice::BackToCards(engine); });
  return button;
}

}  // namespace scenes
