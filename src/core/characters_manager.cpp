#include "core/characters_manager.h"

#include <algorithm>

#include "characters/player_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"
#include "ui/skin.h"

using namespace platform;

Ref<CharactersManager> CharactersManager::Instance;

void CharactersManager::Awake() {
  Instance = this;
}

void CharactersManager::OnEnable() {
  // The roster's hardest bots stay out of reach: the tier stops at Diamond.
  rank = static_cast<Constants::Ranks>(
      std::min(Prefs::GetInt("Rank", 0) / kPointsPerTier, static_cast<int>(Constants::Ranks::Diamond)));
}

void CharactersManager::Start() {
  currentSkinName = Prefs::HasKey("currentSkinName") ? Prefs::GetString("currentSkinName") : defaultSkinName;
  SpawnPlayer();
}

void CharactersManager::SpawnPlayer() {
  const bool stickman = currentSkinName.find("stickman") != std::string::npos;
  GameObject& player = Instantiate(playerPrefab[stickman ? 0 : 1]);
  player.transform().SetPosition(kPlayerSpawn);
  if (auto* controller = player.GetComponent<PlayerController>()) controller->InitializeSkin(currentSkinName);
}

void CharactersManager::SetupSkin(const Skin& skin) {
  currentSkinName = skin.meshName;
  Prefs::SetString("currentSkinName", currentSkinName);
  // Every "Player" goes, not just the first: a player removed earlier in this frame still answers
  // the search until the frame ends, and keeping the one spawned since would leave two players.
  for (GameObject* player : FindGameObjectsWithTag("Player")) Destroy(*player);
  SpawnPlayer();
}
