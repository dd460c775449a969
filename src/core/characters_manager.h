#pragma once
// CharactersManager: spawns the player's character of the kick-them-off rounds in the stored skin,
// respawns it when the skin changes, and holds the player's rank tier for the bot roster.

#include <array>
#include <string>

#include "core/constants.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"

struct Skin;

class CharactersManager : public platform::Behaviour {
 public:
  static platform::Ref<CharactersManager> Instance;
  // Where the player's character enters the arena; the scenes lay their arenas out around it.
  static constexpr platform::Vector3 kPlayerSpawn{8.72f, 9.63f, 3.02f};
  // Seven rank points make a tier.
  static constexpr int kPointsPerTier = 7;

  // Index 0: the stickman-style character; index 1: the other style.
  std::array<platform::Prefab, 2> playerPrefab;
  std::string defaultSkinName = "stickman_white";
  std::string currentSkinName;
  Constants::Ranks rank = Constants::Ranks::Bronze;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  void SpawnPlayer();
  // Puts the skin on: keeps its mesh name as the current skin and spawns the player afresh.
  void SetupSkin(const Skin& skin);
};
