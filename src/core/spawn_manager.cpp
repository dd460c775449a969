/*
 * Creates characters at the spawn points, with entry 0 kept for the player and the rest for bots.
 * Awake reads the colour choice before Start spawns the player. Each spawn picks its template by
 * that choice, so a later toggle changes only characters spawned afterwards.
 */
#include "core/spawn_manager.h"

#include <cstddef>

#include "characters/name_ui.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"

using namespace platform;

Ref<SpawnManager> SpawnManager::instance;

void SpawnManager::Awake() {
  instance = this;
  onUnicolor = Prefs::GetInt("UnicolorValue", 0) == 1;
}

void SpawnManager::Start() {
  SpawnPlayer();
}

void SpawnManager::SpawnPlayer() {
  if (spawnPoints.empty() || !spawnPoints[0]) return;
  Transform& point = *spawnPoints[0];
  GameObject& player = Instantiate(playerPrefab[onUnicolor ? 1 : 0], point.position(), point.rotation());
  // The first spawn point rides along with the player from here on.
  point.SetParent(&player.transform());
  NameUI* tag = player.GetComponentInChildren<NameUI>();
  if (tag && GameManager::Instance) tag->UpdateName(GameManager::Instance->PlayerName());
}

void SpawnManager::SpawnBots() {
  for (std::size_t i = 1; i < spawnPoints.size(); ++i) {
    // An empty entry costs only its own bot: with points 0 to 3 and 2 empty, bots appear at 1 and
    // 3.
    if (!spawnPoints[i]) continue;
    const Transform& point = *spawnPoints[i];
    GameObject& bot = Instantiate(botPrefab[onUnicolor ? 1 : 0], point.position(), point.rotation());
    if (NameUI* tag = bot.GetComponentInChildren<NameUI>()) tag->RandomizeName();
  }
}

void SpawnManager::UniColorButton() {
  onUnicolor = !onUnicolor;
  Prefs::SetInt("UnicolorValue", onUnicolor ? 1 : 0);
}
