/*
 * Registers the two scenes of a run and builds the first of them. RegisterArena puts the boot
 * builder at index 0 and the chosen arena's builder at index 1, and notes the arena's name in
 * ArenaChoice, from which RegisteredArena reads it back. Loading index 0 sets up the long-lived
 * services, then either shows the cards, if ArenaChoice was asked for them, or starts a Preloader
 * bound for index 1. Both builders are wrapped in WithReadingAids, so palette and text scale are
 * read at each load.
 */
#include "scenes/arenas.h"

#include <array>
#include <chrono>

#include <fmt/format.h>

#include "content/game_sounds.h"
#include "content/palette.h"
#include "core/arena_choice.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/player_settings.h"
#include "core/preloader.h"
#include "platform/core/scene_api.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenery/recording_video_helper.h"
#include "services/notifications_manager.h"
#include "scenes/accessibility.h"
#include "scenes/arena_cards.h"
#include "scenes/classic_arena.h"
#include "scenes/house_ads.h"
#include "scenes/crown_arena.h"
#include "scenes/debug_panel.h"
#include "scenes/hexagon_arena.h"
#include "scenes/scene_kit.h"
#include "scenes/showroom.h"
#include "scenes/tiles_arena.h"
#include "services/analytics_manager.h"
#include "services/appmetrica_analytics.h"
#include "services/attribution_starter.h"
#include "services/facebook_analytics.h"

using namespace platform;

namespace scenes {

namespace {
// The build's key for the install-attribution service.
constexpr std::string_view kAttributionDevKey = ZUMBLY_ATTRIBUTION_DEV_KEY;

// Read in both directions, by ParseArena and ArenaName. The first four ids must match kCardArenas,
// since a card's id comes back through ParseArena.
constexpr std::array<std::pair<Arena, std::string_view>, 5> kNames{{
    {Arena::Classic, "classic"},
    {Arena::Hexagon, "hexagon"},
    {Arena::Crown, "crown"},
    {Arena::Tiles, "tiles"},
    {Arena::Showroom, "showroom"},
}};
}  // namespace

// The match is exact, case included: "crown" gives Arena::Crown, "Crown" gives nullopt.
std::optional<Arena> ParseArena(std::string_view name) {
  for (const auto& [arena, text] : kNames) {
    if (text == name) return arena;
  }
  return std::nullopt;
}

std::string_view ArenaName(Arena arena) {
  for (const auto& [a, text] : kNames) {
    if (a == arena) return text;
  }
  return "classic";
}

// Arenas are listed by hand, so a new enumerator counts as unavailable until it is added here.
bool ArenaAvailable(Arena arena) {
  return arena == Arena::Classic || arena == Arena::Hexagon || arena == Arena::Crown || arena == Arena::Tiles ||
         arena == Arena::Showroom;
}

// Runs at each load of the boot scene, restarts included, so a service added here has to cope with
// a second copy of itself.
void BuildPersistentServices(Engine& engine) {
  // The bus exists before any component of any scene registers with it.
  GameObject& bus = engine.CreateGameObject("EventManager");
  bus.AddComponent<EventManager>();
  GameObject& audio = engine.CreateGameObject("AudioManager");
  // The right side of an assignment is evaluated first, so the AudioSource is on the object before
  // the AudioManager is added.
  audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
  // The analytics wrappers, each on an object of its own: a copy brought by a reloaded scene
  // destroys only itself.
  engine.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>().debugEvents = true;
  engine.CreateGameObject("FacebookAnalytics").AddComponent<FacebookAnalytics>();
  engine.CreateGameObject("AppmetricaAnalytics").AddComponent<AppmetricaAnalytics>();
  engine.CreateGameObject("AttributionStarter").AddComponent<AttributionStarter>().devKey = kAttributionDevKey;
  engine.CreateGameObject("NotificationsManager").AddComponent<NotificationsManager>();
  engine.CreateGameObject("RecordingVideoHelper").AddComponent<UI::RecordingVideoHelper>();
  engine.CreateGameObject("PlayerSettings").AddComponent<PlayerSettings>();
  BuildDebugOverlay(engine);
  AddAdServices(engine);
}

void BuildBootScene(Engine& engine) {
  BuildPersistentServices(engine);

  // A moment of sky and title while the arena is being made, or the cards to choose it.
  GameObject& camera = engine.CreateGameObject("Main Camera");
  AddMainCamera(camera, 60);
  // Returning here leaves out the Preloader, so the scene stays on the cards until one is tapped.
  // The ask holds for one boot; the next goes on to the arena.
  if (engine.GetOrAddSystem<ArenaChoice>().TakeCardsAsk()) {
    BuildArenaCards(engine);
    return;
  }
  GameObject& root = engine.CreateGameObject("Boot Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  UiText(
      root.transform(), "Title",
      {.text = "ZUMBLY", .anchor = {0.5f, 0.55f}, .size = {1000, 200}, .style = {.size = 150, .outline = 8}});

  GameObject& loader = engine.CreateGameObject("Preloader");
  auto& preloader = loader.AddComponent<Preloader>();
  preloader.sceneToLoad = kArenaScene;
  preloader.delay = kBootSeconds;
}

namespace {
// The arena's builder, with the time its load takes in the log: the first load, which makes the
// arena's pictures and shapes, is the one a player waits for.
SceneBuilder Timed(Arena arena, void (*build)(Engine&)) {
  // The clock runs inside the wrapper, so the logged time covers the build alone, without reading
  // the settings or scaling the labels.
  return WithReadingAids([arena, build](Engine& engine) {
    const auto started = std::chrono::steady_clock::now();
    build(engine);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    engine.log().Info(fmt::format("scene {} loaded in {:.1f} ms", ArenaName(arena), took.count()));
  });
}
}  // namespace

// Can be called again while the game runs, as a card's tap does: it replaces the builder at index
// 1 but loads nothing itself.
void RegisterArena(Engine& engine, Arena arena) {
  engine.RegisterScene(kBootScene, WithReadingAids(BuildBootScene));
  engine.GetOrAddSystem<ArenaChoice>().SetArena(std::string(ArenaName(arena)));
  // There is no default case: an enumerator without one would leave index 1 as it was, although
  // its name is already set in ArenaChoice.
  switch (arena) {
    case Arena::Classic:
      engine.RegisterScene(kArenaScene, Timed(arena, BuildClassicArena));
      return;
    case Arena::Showroom:
      engine.RegisterScene(kArenaScene, Timed(arena, BuildShowroom));
      return;
    case Arena::Hexagon:
      engine.RegisterScene(kArenaScene, Timed(arena, BuildHexagonArena));
      return;
    case Arena::Crown:
      engine.RegisterScene(kArenaScene, Timed(arena, BuildCrownArena));
      return;
    case Arena::Tiles:
      engine.RegisterScene(kArenaScene, Timed(arena, BuildTilesArena));
      return;
  }
}

// A stored name that is missing or unknown parses to nullopt and falls back to classic. The
// showroom does too, as it has no card.
void RegisterArenaCards(Engine& engine) {
  const std::optional<Arena> last = ParseArena(engine.store().GetString(ArenaChoice::kLastArenaKey));
  RegisterArena(engine, last && *last != Arena::Showroom ? *last : Arena::Classic);
  engine.GetOrAddSystem<ArenaChoice>().AskForCards();
}

// Uses GetSystem, so that asking does not add an ArenaChoice to an engine that has none; that case
// and an unknown name both give classic.
Arena RegisteredArena(Engine& engine) {
  const ArenaChoice* choice = engine.GetSystem<ArenaChoice>();
  return choice ? ParseArena(choice->arena()).value_or(Arena::Classic) : Arena::Classic;
}

}  // namespace scenes
