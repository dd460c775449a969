#include "bots/bots_manager.h"

#include <array>
#include <string_view>

#include "bots/ai.h"
#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/characters_manager.h"
#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

using namespace platform;

Ref<BotsManager> BotsManager::Instance;

namespace {
// Bots appear one after another rather than all in one frame.
constexpr double kSpawnInterval = 0.1;
// The spawn effect sits at the bot's feet.
constexpr Vector3 kSpawnEffectPosition{0, -0.759f, 0};
// The English pool is read by an index from 0 to this minus one.
constexpr int kEnglishNames = 680;
// The label of the first five tiers, by their place in the profile list.
constexpr std::array<std::string_view, 5> kTierLabels{"bronze", "silver", "gold", "diamond", "challenger"};

// Out of bounds is out of the question in C++; an empty list gives "".
std::string NameAt(const std::vector<std::string>& names, int index) {
  if (names.empty()) return {};
  return names[static_cast<std::size_t>(index) % names.size()];
}
}  // namespace

void BotsManager::Awake() {
  Instance = this;
}

void BotsManager::OnEnable() {
  EventManager::Listen(EventKind::COUNTDOWN_STARTED, Listener::Of(this, &BotsManager::OnCountdownStarted));
  EventManager::Listen(EventKind::ON_BOT_DIED, Listener::Of(this, &BotsManager::CheckWin));
}

void BotsManager::OnDisable() {
  EventManager::Unlisten(EventKind::COUNTDOWN_STARTED, Listener::Of(this, &BotsManager::OnCountdownStarted));
  EventManager::Unlisten(EventKind::ON_BOT_DIED, Listener::Of(this, &BotsManager::CheckWin));
}

void BotsManager::OnCountdownStarted() {
  CheckPlayerRank();
  StartCoroutine(SpawnBotsCoroutine());
}

void BotsManager::CheckPlayerRank() {
  if (!CharactersManager::Instance) return;
  const int tier = static_cast<int>(CharactersManager::Instance->rank);
  // A tier with no profile (outside 0 to 5, or past the end of the list) keeps the current one.
  if (tier < 0 || tier > 5 || static_cast<std::size_t>(tier) >= profiles.size()) return;
  botProfile = profiles[static_cast<std::size_t>(tier)];
}

Routine BotsManager::SpawnBotsCoroutine() {
  for (std::size_t i = 0; i < botsSpawnPos.size(); ++i) {
    if (botPrefabs.empty()) {
      Debug::LogError("BotsManager: no bot templates to spawn");
      break;
    }
    const Prefab& prefab =
        botPrefabs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(botPrefabs.size())))];
    GameObject& bot = Instantiate(prefab, &transform());
    if (setProfileAll) botProfile = setProfileAll;
    ShowProfileTier();
    if (botsSpawnPos[i]) bot.transform().SetLocalPosition(botsSpawnPos[i]->localPosition());
    ++botsLeft;
    if (spawnBotEffect) {
      GameObject& effect = Instantiate(spawnBotEffect, &bot.transform());
      effect.transform().SetLocalPosition(kSpawnEffectPosition);
    }
    if (i % 2 == 0) PlaySfx(spawnBotSfx);
    co_await WaitForSeconds{kSpawnInterval};
  }
  GiveRandomName();
}

void BotsManager::ShowProfileTier() {
  if (!debugTxt || !botProfile) return;
  for (std::size_t tier = 0; tier < kTierLabels.size() && tier < profiles.size(); ++tier) {
    if (profiles[tier] == botProfile) {
      debugTxt->text = kTierLabels[tier];
      return;
    }
  }
}

void BotsManager::GiveRandomName() {
  // The scene search skips inactive objects but not disabled components: a bot whose brain is
  // switched off is still a bot to name.
  for (AI* brain : FindObjectsOfType<AI>()) {
    // A marked object without a body has no name tag to carry a name.
    if (auto* body = brain->GetComponent<PlayerController>()) body->SetName(GetRandomName(), true);
  }
}

void BotsManager::CheckWin() {
  --botsLeft;
  if (botsLeft <= 0 && GameManager::Instance &&
      GameManager::Instance->State() == GameManager::GameState::Game) {
    EventManager::Trigger(EventKind::ON_WIN);
  }
}

std::string BotsManager::GetRandomName() const {
  return NameAt(names, Random::Range(0, static_cast<int>(names.size())));
}

std::string BotsManager::GetRandomEnglishName() const {
  // The index ignores the list's length; a list shorter than the English pool wraps around (the
  // index modulo its size) rather than reading past its end.
  return NameAt(names, Random::Range(0, kEnglishNames));
}
