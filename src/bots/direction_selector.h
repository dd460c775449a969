#pragma once
// DirectionSelector: a probe made of two DirectionTriggers that says whether the way they cover
// holds no hexagon tile in either of them.

#include "platform/core/component.h"
#include "platform/core/object.h"

class DirectionTrigger;

class DirectionSelector : public platform::Behaviour {
 public:
  platform::Ref<DirectionTrigger> firstTrigger;
  platform::Ref<DirectionTrigger> secondTrigger;

  // A trigger that is missing (never set, or destroyed) cannot vouch for its side: not free.
  bool IsFreeDirection() const;
};
