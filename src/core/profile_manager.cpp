/*
 * Reads the balance once in Awake and works on the copy in memory afterwards.
 */
#include "core/profile_manager.h"

#include "core/constants.h"
#include "core/event_manager.h"
#include "core/saturating.h"
#include "platform/core/scene_api.h"
#include "ui/ui_manager.h"

using namespace platform;

Ref<ProfileManager> ProfileManager::instance;

void ProfileManager::Awake() {
  instance = this;
  cash = Prefs::GetInt(Constants::cashString, 0);
}

void ProfileManager::AddCash(int value) {
  cash = SaturatingAdd(cash, value);
  // Stored before anyone is told, so the display and the listeners can already read the new
  // balance.
  Prefs::SetInt(Constants::cashString, cash);
  if (UIManager::instance) UIManager::instance->UpdateCash();
  EventManager::Trigger(EventKind::UPDATE_MONEY);
}
