/*
 * Drives a round from countdown to result and keeps the player's stored settings. Awake loads
 * those settings and Start subscribes to the bus; GameStart then launches the intro coroutine,
 * which releases the characters and announces the start. ON_DIED and ON_WIN each set an end state,
 * which doubles as the guard against handling the same event twice in a row, then count the round
 * and report it.
 */
#include "core/game_manager.h"

#include "characters/camera_follow.h"
#include "characters/player_controller.h"
#include "core/audio_manager.h"
#include "core/event_manager.h"
#include "core/saturating.h"
#include "platform/core/scene_api.h"
#include "platform/core/utf8.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "services/analytics_manager.h"
#include "services/appmetrica_analytics.h"
#include "services/facebook_analytics.h"

using namespace platform;

Ref<GameManager> GameManager::Instance;

void GameManager::Awake() {
  Instance = this;
  // The setting is inverted: 0, also the default, means on, so a first run has sound. ToggleSound
  // writes it the same way.
  soundsOn = Prefs::GetInt("SoundsOn", 0) == 0;
  playerName = Prefs::HasKey("PlayerName")
                   ? platform::ValidUtf8Prefix(Prefs::GetString("PlayerName"), kNameCharacterLimit)
                   : "Player";
  rank = Prefs::GetInt("Rank", 0);
  sessionsCount = Prefs::GetInt("SessionsCount", 0);
  namesOn = !Prefs::HasKey("NamesOn") || Prefs::GetInt("NamesOn") == 1;
}

void GameManager::Start() {
  EventManager::Listen(EventKind::ON_DIED, Listener::Of(this, &GameManager::OnDeath));
  EventManager::Listen(EventKind::ON_WIN, Listener::Of(this, &GameManager::OnWin));
}

void GameManager::OnDisable() {
  // The bus outlives the scene, so a registration left behind would still point at this object. A
  // freshly built Listener is enough, since removal matches by object and method.
  EventManager::Unlisten(EventKind::ON_DIED, Listener::Of(this, &GameManager::OnDeath));
  EventManager::Unlisten(EventKind::ON_WIN, Listener::Of(this, &GameManager::OnWin));
}

void GameManager::GameStart() {
  gameState = GameState::Countdawn;
  EventManager::Trigger(EventKind::COUNTDOWN_STARTED);
  StartCoroutine(PlayIntro());
  if (AppmetricaAnalytics::Instance) AppmetricaAnalytics::Instance->SendLevelStartEvent();
}

Routine GameManager::PlayIntro() {
  if (Camera* camera = Camera::main()) Tween::FieldOfView(*camera, 60, 3);
  co_await WaitForSeconds{4};
  // The search runs after the wait, so it finds the characters present now, not those there when
  // the countdown began.
  for (PlayerController* character : FindObjectsOfType<PlayerController>()) character->StartMove();
  gameState = GameState::Game;
  PlaySfx(platformDissapearSfx);
  EventManager::Trigger(EventKind::GAME_STARTED);
}

void GameManager::OnDeath() {
  if (gameState == GameState::Loose) return;
  gameState = GameState::Loose;
  PlaySfx(waterDropSfx);
  Invoke(&GameManager::PlayDiedSfx, 1);
  IncrementSessionsCount();
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendEvent("lose", true);
  // The report counts the finished round once more.
  if (AppmetricaAnalytics::Instance) AppmetricaAnalytics::Instance->SendLevelFinishEvent("lose");
}

void GameManager::PlayDiedSfx() {
  PlaySfx(diedSfx);
}

void GameManager::OnWin() {
  if (gameState == GameState::Win) return;
  gameState = GameState::Win;
  PlaySfx(winSfx);
  IncrementSessionsCount();
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendEvent("win", true);
  // The report counts the finished round once more.
  if (AppmetricaAnalytics::Instance) AppmetricaAnalytics::Instance->SendLevelFinishEvent("win");
  if (Camera* camera = Camera::main()) {
    if (auto* follow = camera->gameObject().GetComponent<CameraFollow>()) follow->SetEnabled(false);
    Tween::FieldOfView(*camera, 30, 1);
    Transform& view = camera->transform();
    // The target is fixed from the z at this moment: a view at -10 heads for -8.5.
    Tween::MoveZ(view, view.position().z + 1.5f, 1);
  }
  if (!performanceMode && confettiParticles) confettiParticles->SetActive(true);
}

void GameManager::IncrementSessionsCount() {
  Debug::Log("IncrementSessionsCount");
  sessionsCount = SaturatingAdd(sessionsCount, 1);
  Prefs::SetInt("SessionsCount", sessionsCount);
  if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendEvent("roundsPlayed", false);
  if (FacebookAnalytics::Instance) FacebookAnalytics::Instance->SendEvent("roundsPlayed", sessionsCount);
}

void GameManager::ToggleSound() {
  const bool before = soundsOn;
  soundsOn = !soundsOn;
  Prefs::SetInt("SoundsOn", before ? 1 : 0);
}

void GameManager::ToggleNames() {
  namesOn = !namesOn;
  Prefs::SetInt("NamesOn", namesOn ? 1 : 0);
}

void GameManager::SavePlayerName(const std::string& pn) {
  playerName = platform::ValidUtf8Prefix(pn, kNameCharacterLimit);
  // The setting keeps the full text while playerName holds the trimmed one; Awake applies the same
  // limit on loading.
  Prefs::SetString("PlayerName", pn);
}

void GameManager::AddRank(int amount) {
  rank = SaturatingAdd(rank, amount);
  // CharactersManager derives its tier from this key when enabled: 20 points over 7 give 2, Gold.
  Prefs::SetInt("Rank", rank);
}
