/*
 * Goes back through build index 0 rather than reloading the arena.
 */
#include "scenery/restart.h"

#include "platform/core/scene_api.h"

using namespace platform;

void Restart::RestarGame() { SceneManager::LoadScene(0); }
