/*
 * Draws a single index and applies it to both lists, so entry i of each must describe the same
 * variant.
 */
#include "core/level_manager.h"

#include <cstddef>

#include "platform/core/random.h"

using namespace platform;

void LevelManager::Awake() {
  if (spawnHeightPos.empty()) return;
  const int drawn = Random::Range(0, static_cast<int>(spawnHeightPos.size()));
  const std::size_t at = static_cast<std::size_t>(drawn);
  if (spawnManager) spawnManager->transform().SetPosition(spawnHeightPos[at]);
  if (at < tileHeights.size() && tileHeights[at]) tileHeights[at]->SetActive(true);
}
