/*
 * Steps a counter held in Prefs, so the cycle survives a restart.
 */
#include "services/ad_manager.h"

#include "core/constants.h"
#include "platform/core/scene_api.h"
#include "ui/ui_manager.h"

using namespace platform;

Ref<ADManager> ADManager::instance;

void ADManager::Awake() {
  instance = this;
  gameSession = Prefs::GetInt(Constants::gameSession, 0);
}

void ADManager::UpdateGameSession() {
  // From 0, calls leave 1, 2, then 0; the third resets even without a UIManager.
  if (gameSession < 2) {
    ++gameSession;
  } else {
    gameSession = 0;
    if (UIManager::instance) UIManager::instance->ShowSessionADWithDelay(kOfferDelay);
  }
  Prefs::SetInt(Constants::gameSession, gameSession);
}
