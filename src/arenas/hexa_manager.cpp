/*
 * Publishes the most recently awakened manager and plays its vanish sound on request.
 */
#include "arenas/hexa_manager.h"

#include "core/audio_manager.h"

using namespace platform;

Ref<HexaManager> HexaManager::Instance;

void HexaManager::Awake() {
  Instance = this;
}

void HexaManager::PlayDissapearSfx() {
  PlaySfx(hexDissapearSfx, 1.0f);
}
