/*
 * Checks the entering collider's own tag, then deactivates the object it belongs to.
 */
#include "arenas/win_crown.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

using namespace platform;

void WinCrown::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) other.gameObject().SetActive(false);
}
