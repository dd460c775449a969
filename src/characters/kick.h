#pragma once
// Kick: sits on a character's animated model so that the kick animation can reach it; at the strike
// it pushes away the bots that were in reach when the kick began, with a shower of coins on each.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/math/vector3.h"

namespace platform {
class Collider;
}

class Kick : public platform::Behaviour {
 public:
  // Empty until the first kick starts; entries are cleared (not removed) once the strike landed.
  std::vector<platform::Ref<platform::Collider>> tempObjs;
  float force = 40;
  platform::Prefab moneyParticle;
  platform::Vector3 offset;

  // The strike: called by the kick animation's event.
  void KickPlayers();
  void OnMessage(std::string_view method) override;
};
