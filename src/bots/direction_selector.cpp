/*
 * Reads two trigger flags and requires both to be free.
 */
#include "bots/direction_selector.h"

#include "bots/direction_trigger.h"

bool DirectionSelector::IsFreeDirection() const {
  return firstTrigger && secondTrigger && firstTrigger->IsFree && secondTrigger->IsFree;
}
