#pragma once
// DirectionalArrow: an arrow at the player's feet that points level toward the crown, hidden while
// the player wears it.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Transform;
}
class CatchCrown;

class DirectionalArrow : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> crown;
  platform::Ref<platform::Transform> arrow;
  platform::Ref<CatchCrown> catchCrown;

  void Start() override;
  void Update() override;
};
