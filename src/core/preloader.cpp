/*
 * Schedules one delayed call at start, which then switches the scene.
 */
#include "core/preloader.h"

#include "platform/core/scene_api.h"

using namespace platform;

void Preloader::Start() {
  Invoke(&Preloader::LoadScene, delay);
}

void Preloader::LoadScene() {
  SceneManager::LoadScene(sceneToLoad);
}
