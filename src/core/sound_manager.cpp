/*
 * Publishes the scene's sound bank through the static instance in Awake.
 */
#include "core/sound_manager.h"

using namespace platform;

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() { instance = this; }
