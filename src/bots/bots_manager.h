#pragma once
// BotsManager: the bot roster of an arena. When the countdown starts it picks the tuning record
// for the player's rank tier and spawns one bot per spawn point, 0.1 s apart, then names them; it
// counts bot deaths and announces the player's win when none is left during the game.

#include <memory>
#include <string>
#include <vector>

#include "bots/bot_profile.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/routine.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

class BotsManager : public platform::Behaviour {
 public:
  static platform::Ref<BotsManager> Instance;

  std::vector<platform::Prefab> botPrefabs;
  std::vector<platform::Ref<platform::Transform>> botsSpawnPos;
  std::vector<std::string> names;
  // One per rank tier, in the order of the rank ladder; profiles are shared records, compared by
  // identity.
  std::vector<std::shared_ptr<const BotProfile>> profiles;
  std::shared_ptr<const BotProfile> setProfileAll;
  platform::Ref<platform::AudioClip> spawnBotSfx;
  platform::Prefab spawnBotEffect;
  platform::Ref<platform::Text> debugTxt;
  int botsLeft = 0;
  std::shared_ptr<const BotProfile> botProfile;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnCountdownStarted();
  void CheckPlayerRank();
  void GiveRandomName();
  void CheckWin();

  int BotsLeft() const { return botsLeft; }
  std::string GetRandomName() const;
  std::string GetRandomEnglishName() const;

 private:
  platform::Routine SpawnBotsCoroutine();
  void ShowProfileTier();
};
