/*
 * Passes a dead holder's crown to a random other participant through CrownSteal, which sets the
 * new owner's flag and layer.
 */
#include "arenas/crown_manager.h"

#include <vector>

#include "arenas/catch_crown.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"

using namespace platform;

void CrownManager::Awake() {
  instance = this;
}

void CrownManager::RespawnCrown(CatchCrown& deadCrown) {
  std::vector<CatchCrown*> others;
  for (CatchCrown* participant : FindObjectsOfType<CatchCrown>()) {
    if (participant != &deadCrown) others.push_back(participant);
  }
  // With nobody else left there is no index to draw.
  if (others.empty()) return;
  others[Random::Range(0, static_cast<int>(others.size()))]->CrownSteal();
}
