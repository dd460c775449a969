/*
 * Filters raw contacts down to landings. Enter and stay both go through Landing, which reports a
 * collider to the tile only if it is not yet in standing_; exit removes it, so a later return
 * counts again. Sound and mark follow from the tile's state after the touch.
 */
#include "arenas/tile_step.h"

#include <algorithm>

#include "arenas/tile.h"
#include "core/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {
// A contact whose normal leans this far from level counts as one from above (cos of about 60
// degrees from straight down): a capsule's round bottom on the tile's edge still counts.
constexpr float kDownward = 0.5f;
}  // namespace

void TileStep::Awake() {
  tile_ = GetComponent<Tile>();
}

bool TileStep::FromAbove(const Collision& collision) {
  for (const ContactPoint& contact : collision.contacts) {
    // A normal with a y of -0.7 passes, while one of -0.3 is a side contact.
    if (contact.normal.y < -kDownward) return true;
  }
  return false;
}

void TileStep::OnCollisionEnter(const Collision& collision) {
  Landing(collision);
}

void TileStep::OnCollisionStay(const Collision& collision) {
  Landing(collision);
}

void TileStep::OnCollisionExit(const Collision& collision) {
  // References to colliders that no longer exist are dropped on the same occasion.
  std::erase_if(standing_, [&](const Ref<Collider>& c) { return !c || c.get() == collision.collider; });
}

void TileStep::Landing(const Collision& collision) {
  if (!tile_ || !collision.gameObject || !collision.collider) return;
  if (!collision.gameObject->CompareTag("Player") && !collision.gameObject->CompareTag("Bot")) return;
  const bool counted = std::any_of(standing_.begin(), standing_.end(),
                                   [&](const Ref<Collider>& c) { return c.get() == collision.collider; });
  if (counted || !FromAbove(collision)) return;
  standing_.emplace_back(*collision.collider);
  // Read before the touch, so that only the change to safe is heard and not each later landing.
  const bool wasSafe = tile_->isSafe;
  tile_->TileTouched();
  if (safeMark) safeMark->SetActive(tile_->isSafe);
  // TileTouched switches a wrong tile's object off. Clearing the list keeps old contacts from
  // blocking a landing if the tile is switched on again.
  if (!gameObject().activeSelf()) {
    standing_.clear();
    PlaySfx(vanishSfx);
  } else if (tile_->isSafe && !wasSafe) {
    PlaySfx(safeSfx);
  }
}
