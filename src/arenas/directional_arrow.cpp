/*
 * Each frame, hides the arrow from a crown owner or shows it and turns it toward the crown.
 */
#include "arenas/directional_arrow.h"

#include "arenas/catch_crown.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

using namespace platform;

void DirectionalArrow::Start() {
  catchCrown = GetComponent<CatchCrown>();
}

void DirectionalArrow::Update() {
  if (!arrow) return;
  if (catchCrown && catchCrown->crownOwner) {
    arrow->gameObject().SetActive(false);
    return;
  }
  arrow->gameObject().SetActive(true);
  if (!crown) return;
  const Vector3 target = crown->position();
  // Using the arrow's own height keeps it level.
  arrow->LookAt({target.x, arrow->position().y, target.z});
}
