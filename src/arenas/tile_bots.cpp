/*
 * Turns the countdown event into a timed spawn run: the listener starts a coroutine that creates
 * the bots one by one, keeps them in a shared list and names them in a final pass. Listening is
 * tied to the enabled state, so a disabled object does not react to the countdown.
 */
#include "arenas/tile_bots.h"

#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"

using namespace platform;

Ref<TileBots> TileBots::Instance;

namespace {
// The spawn effect sits at the bot's feet.
constexpr Vector3 kSpawnEffectPosition{0, -0.759f, 0};
}  // namespace

void TileBots::Awake() {
  Instance = this;
}

void TileBots::OnEnable() {
  EventManager::Listen(EventKind::COUNTDOWN_STARTED, Listener::Of(this, &TileBots::OnCountdownStarted));
}

void TileBots::OnDisable() {
  EventManager::Unlisten(EventKind::COUNTDOWN_STARTED, Listener::Of(this, &TileBots::OnCountdownStarted));
}

void TileBots::OnCountdownStarted() {
  StartCoroutine(SpawnBots());
}

Routine TileBots::SpawnBots() {
  for (std::size_t i = 0; i < botsSpawnPos.size(); ++i) {
    if (botPrefabs.empty()) {
      Debug::LogError("TileBots: no bot templates to spawn");
      break;
    }
    const Prefab& prefab =
        botPrefabs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(botPrefabs.size())))];
    GameObject& bot = Instantiate(prefab, &transform());
    // An empty spawn point still yields a bot, left where the template puts it.
    if (botsSpawnPos[i]) bot.transform().SetLocalPosition(botsSpawnPos[i]->localPosition());
    bots.emplace_back(bot);
    if (spawnBotEffect) {
      GameObject& effect = Instantiate(spawnBotEffect, &bot.transform());
      effect.transform().SetLocalPosition(kSpawnEffectPosition);
    }
    // Every second bot is heard: with five spawn points, those at 0, 2 and 4.
    if (i % 2 == 0) PlaySfx(spawnBotSfx);
    co_await WaitForSeconds{kSpawnInterval};
  }
  for (const Ref<GameObject>& bot : bots) {
    // A bot may be gone by the time the spawning ends, hence the check. Names are drawn
    // independently, so two bots can share one.
    if (!bot || names.empty()) continue;
    if (auto* body = bot->GetComponent<PlayerController>())
      body->SetName(names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))], true);
  }
}
