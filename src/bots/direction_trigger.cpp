/*
 * Keeps one flag up to date from trigger contacts, ignoring colliders with other tags.
 */
#include "bots/direction_trigger.h"

#include "platform/physics/collider.h"

using namespace platform;

void DirectionTrigger::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Hex")) IsFree = false;
}

void DirectionTrigger::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Hex")) IsFree = true;
}
