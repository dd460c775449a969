/*
 * Runs sensing and steering at two rates that meet in shared fields. Every frame Update refreshes
 * hexCenter, safeTiles, closestTile and directionToMove; a coroutine started from Start reads them
 * every searchDelay seconds and writes decidedDir to the controller's axes. Between two passes the
 * body keeps the last axes written here.
 */
#include "bots/ai_hexa.h"

#include <cmath>
#include <limits>

#include "arenas/hex.h"
#include "bots/bot_profile.h"
#include "bots/tile_search.h"
#include "characters/hexa_player_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace platform;

AIHexa::AIHexa() {
  // About 0.707, which gives the diagonals the same unit length as the straight directions.
  const float s = 1 / std::sqrt(2.0f);
  directions[0] = {0, 1};
  directions[1] = {0, -1};
  directions[2] = {1, 0};
  directions[3] = {-1, 0};
  directions[4] = {s, s};
  directions[5] = {-s, s};
  directions[6] = {s, -s};
  directions[7] = {-s, -s};
}

void AIHexa::Start() {
  // The first steering pass runs at once, before the first frame has placed the middle.
  HexCenter();
  OnGameStarted();
}

void AIHexa::OnGameStarted() {
  // This random heading lasts until a branch of MoveToDirection replaces it; a bot that is not
  // bound conscious keeps it while suicideTimer is not below zero.
  decidedDir = directions[Random::Range(0, 8)];
  StartCoroutine(SearchTilesWithDelay(searchDelay));
}

void AIHexa::Update() {
  HexCenter();
  FindTiles();
}

void AIHexa::HexCenter() {
  // The middle is taken at the bot's own height, so distances and directions to it are purely
  // horizontal.
  hexCenter = {kCenterX, transform().position().y, kCenterZ};
}

void AIHexa::FindTiles() {
  safeTiles.clear();
  if (!ground) return;
  for (Collider* collider : Physics::OverlapSphere(ground->position(), searchRadius, hexMask)) {
    const Hex* hex = collider->GetComponent<Hex>();
    if (!tile_search::InCone(transform(), collider->transform().position(), searchAngle) || !hex) continue;
    safeTiles.push_back(collider->transform());
    // Run again for each tile added, so the goal from the last call, which sees the full list, is
    // the one that stays.
    FindClosestTile();
  }
}

void AIHexa::FindClosestTile() {
  const Vector3 position = transform().position();
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<Transform>& tile : safeTiles) {
    if (!tile) continue;
    const float dist = Vector3::Distance(tile->position(), position);
    if (dist <= best) {
      // Not reset when the cone is empty, so the last tile found stays the target for as long as
      // it exists.
      closestTile = tile;
      best = dist;
    }
  }
  const Collider* collider = closestTile ? closestTile->GetComponent<Collider>() : nullptr;
  if (!collider) return;
  // The goal is a random point, so the heading varies from frame to frame even toward the same
  // tile.
  directionToMove = (RandomPointInBounds(collider->bounds()) - position).normalized();
}

void AIHexa::MoveToDirection() {
  const Vector3 position = transform().position();
  if (isBoundConscious) {
    const Vector3 toCenter = (hexCenter - position).normalized();
    const float dist = Vector3::Distance(position, hexCenter);
    const bool grounded = controller && controller->characterController &&
                          controller->characterController->isGrounded();
    // Any one of the three is enough to follow the goal. Otherwise the bot returns to the middle
    // from stoppingDistance outward, and nearer than that it keeps its heading. With a
    // stoppingDistance of 10, a bot at x 37, z -5 is 12 away and gets (-1, 0).
    if (grounded || closestTile || !safeTiles.empty()) {
      // The y of decidedDir carries world z. Height is dropped after normalizing, so a goal well
      // above or below gives a shorter input: (0.6, -0.8, 0) becomes (0.6, 0).
      decidedDir = {directionToMove.x, directionToMove.z};
    } else if (dist >= stoppingDistance) {
      decidedDir = {toCenter.x, toCenter.z};
    }
  }
  // Comes last so that it overrides the choice above. At x 28, z -1 the offset from the middle is
  // (3, 4), which gives (0.6, 0.8).
  if (suicideTimer < 0) {
    const Vector3 outward = (position - hexCenter).normalized();
    decidedDir = {outward.x, outward.z};
  }
  if (!controller) return;
  controller->Horizontal = decidedDir.x;
  controller->Vertical = decidedDir.y;
}

Vector3 AIHexa::RandomPointInBounds(const Bounds& bounds) {
  return tile_search::RandomPointInBounds(bounds);
}

void AIHexa::SetProfile(const BotProfile& profile) {
  // One delay is drawn per call. The coroutine receives its delay by value when it starts, so a
  // profile set later does not change the pace of a loop already running.
  searchDelay = Random::Range(profile.minSearchDelay, profile.maxSearchDelay);
  searchRadius = profile.searchRadius;
  isBoundConscious = profile.boundConsiousness;
  minStoppingDistance = profile.minStoppingDistance;
  maxStoppingDistance = profile.maxStoppingDistance;
  minSuicideTime = profile.minSuicideTime;
  maxSuicideTime = profile.maxSuicideTime;
}

Vector3 AIHexa::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  return tile_search::DirFromAngle(angleInDegrees, angleIsGlobal, transform().eulerAngles().y);
}

Routine AIHexa::SearchTilesWithDelay(float delay) {
  for (;;) {
    MoveToDirection();
    co_await WaitForSeconds{delay};
  }
}
