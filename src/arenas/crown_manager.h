#pragma once
// CrownManager: hands the crown on when its holder dies, to one of the other participants still in
// the round, drawn at random.

#include "platform/core/component.h"
#include "platform/core/object.h"

class CatchCrown;

class CrownManager : public platform::Behaviour {
 public:
  static inline platform::Ref<CrownManager> instance;

  void Awake() override;
  void RespawnCrown(CatchCrown& deadCrown);
};
