#include "scenes/arenas.h"

#include <array>

#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "core/music.h"
#include "core/profile_manager.h"
#include "platform/audio/game_sounds.h"
#include "platform/render/camera.h"
#include "scenes/showroom.h"

using namespace platform;

namespace scenes {

namespace {
constexpr std::array<std::pair<Arena, std::string_view>, 5> kNames{{
    {Arena::Classic, "classic"},
    {Arena::Hexagon, "hexagon"},
    {Arena::Crown, "crown"},
    {Arena::Tiles, "tiles"},
    {Arena::Showroom, "showroom"},
}};
}  // namespace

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

bool ArenaAvailable(Arena arena) { return arena == Arena::Classic || arena == Arena::Showroom; }

void BuildBootScene(Engine& engine) {
  // The bus exists before any component of any scene registers with it.
  GameObject& bus = engine.CreateGameObject("EventManager");
  bus.AddComponent<EventManager>();
  GameObject& audio = engine.CreateGameObject("AudioManager");
  audio.AddComponent<AudioManager>().sfxSource = audio.AddComponent<AudioSource>();
}

void BuildClassicArena(Engine& engine) {
  // The boot scene's services come along when the arena is loaded on its own (tests); a second
  // copy of each destroys itself.
  BuildBootScene(engine);

  GameObject& camera = engine.CreateGameObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({8.72f, 17.5f, -6.5f});
  camera.transform().SetEulerAngles({45, 0, 0});
  Camera& view = camera.AddComponent<Camera>();
  view.fieldOfView = 70;  // the intro narrows it to 60

  const GameSounds& sounds = GameSounds::Get();
  GameObject& managers = engine.CreateGameObject("GameManager");
  auto& game = managers.AddComponent<GameManager>();
  game.platformDissapearSfx = sounds.countdownGo.get();
  game.waterDropSfx = sounds.splash.get();
  game.diedSfx = sounds.death.get();
  game.winSfx = sounds.win.get();
  managers.AddComponent<ProfileManager>();

  GameObject& music = engine.CreateGameObject("Music");
  auto& track = music.AddComponent<AudioSource>();
  track.clip = sounds.music.get();
  track.loop = true;
  track.volume = 0.6f;  // under the effects
  music.AddComponent<Music>();
}

void RegisterArena(Engine& engine, Arena arena) {
  engine.RegisterScene(kBootScene, BuildBootScene);
  switch (arena) {
    case Arena::Classic:
      engine.RegisterScene(kArenaScene, BuildClassicArena);
      return;
    case Arena::Showroom:
      engine.RegisterScene(kArenaScene, BuildShowroom);
      return;
    case Arena::Hexagon:
    case Arena::Crown:
    case Arena::Tiles:
      engine.log().Error(fmt::format("the {} arena is not in this build yet", ArenaName(arena)));
      return;
  }
}

}  // namespace scenes
