#pragma once
// TileBots: the bots of the hidden-path bridge. When the countdown starts it spawns one bot per
// spawn point, 0.1 s apart, and gives each a random name. The bots cross with the player and show
// the path by falling through wrong tiles, but they take no part in the result: nothing here
// counts them, and the last one falling wins nobody the round.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/routine.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class TileBots : public platform::Behaviour {
 public:
  static platform::Ref<TileBots> Instance;
  static constexpr double kSpawnInterval = 0.1;

  std::vector<platform::Prefab> botPrefabs;
  std::vector<platform::Ref<platform::Transform>> botsSpawnPos;
  std::vector<std::string> names;
  platform::Ref<platform::AudioClip> spawnBotSfx;
  platform::Prefab spawnBotEffect;
  // The bots of this round, in spawn order; a fallen one reads as empty.
  std::vector<platform::Ref<platform::GameObject>> bots;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnCountdownStarted();

 private:
  platform::Routine SpawnBots();
};
