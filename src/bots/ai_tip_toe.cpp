/*
 * Turns the tiles around the bot into values for the two steering axes of the Controls on the same
 * object. Update runs the timers and the search: FindTiles collects tiles, FindClosestTile picks a
 * goal, and both leave their result in directionToMove. The SearchTilesWithDelay routine copies
 * that direction to the controller at its own pace, so the goal can change several times between
 * two writes. Nothing moves until OnGameStarted sets canMove.
 */
#include "bots/ai_tip_toe.h"

#include <limits>

#include "arenas/hex.h"
#include "bots/tile_search.h"
#include "characters/controls.h"
#include "core/events_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace platform;

void AITipToe::Start() {
  controller = GetComponent<Controls>();
  if (EventsManager::instance) {
    EventsManager::instance->OnGameStart.Subscribe(Listener::Of(this, &AITipToe::OnGameStarted));
  }
}

void AITipToe::OnGameStarted() {
  FindCenter();
  const int rankPoints = GameManager::Instance ? GameManager::Instance->Rank() : 0;
  // With a start value of 10, 3 rank points give 13 seconds; 5 points give 15, which reaches the
  // limit and becomes 1000.
  suicideTimer += static_cast<float>(rankPoints);
  if (suicideTimer >= kNeverGiveUpFrom) suicideTimer = kNeverGiveUpTimer;
  StartCoroutine(SearchTilesWithDelay(searchDelay));
  if (controller) controller->canMove = true;
  canMove = true;
}

void AITipToe::FindCenter() {
  // The scene puts a "Center" object in the floor's middle; without one the centre stays put.
  if (GameObject* center = FindWithTag("Center")) hexCenter = center->transform().position();
}

void AITipToe::Update() {
  if (!canMove) return;
  const float dt = Time::deltaTime();
  // Runs down during the walk-in too, so a long startTimer uses up part of it.
  suicideTimer -= dt;
  startTimer -= dt;
  if (startTimer > 0) {
    // The walk-in moves the object itself: the steering axes stay zero until a goal exists.
    const float step = controller ? controller->speed * dt : 0;
    transform().SetPosition(transform().position() + transform().forward() * step);
    return;
  }
  FindTiles();
}

void AITipToe::FindTiles() {
  safeTiles.clear();
  if (!ground) return;
  const Vector3 position = transform().position();
  // The sphere is centred on the ground object, not on the bot, so its reach does not travel with
  // the bot.
  for (Collider* collider : Physics::OverlapSphere(ground->position(), searchRadius, hexMask)) {
    const Hex* hex = collider->GetComponent<Hex>();
    if (!tile_search::InCone(transform(), collider->transform().position(), searchAngle)) continue;
    if (!hex || hex->isDisappearing) continue;
    if (suicideTimer < 0) {
      directionToMove = (position - hexCenter).normalized();
      return;
    }
    safeTiles.push_back(collider->transform());
    // Runs after each tile added, so the last call, which sees the full list, decides the goal.
    FindClosestTile();
  }
}

void AITipToe::FindClosestTile() {
  const Vector3 position = transform().position();
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<Transform>& tile : safeTiles) {
    if (!tile) continue;
    const float dist = Vector3::Distance(tile->position(), position);
    if (dist <= best) {
      closestTile = tile;
      best = dist;
    }
  }
  const Collider* collider = closestTile ? closestTile->GetComponent<Collider>() : nullptr;
  if (!collider || !ground) return;
  const Vector3 p = RandomPointInBounds(collider->bounds());
  randomPoint = p;
  directionToMove = (Vector3{p.x, ground->position().y, p.z} - position).normalized();
}

void AITipToe::MoveToDirection() {
  // The second component holds world Z. Height is dropped after normalizing: an offset of (3, -4,
  // 0) becomes (0.6, -0.8, 0) and steers with (0.6, 0), slower than full speed.
  decidedDir = {directionToMove.x, directionToMove.z};
  if (!controller) return;
  controller->Horizontal = decidedDir.x;
  controller->Vertical = decidedDir.y;
}

Vector3 AITipToe::RandomPointInBounds(const Bounds& bounds) {
  return tile_search::RandomPointInBounds(bounds);
}

Vector3 AITipToe::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  return tile_search::DirFromAngle(angleInDegrees, angleIsGlobal, transform().eulerAngles().y);
}

Routine AITipToe::SearchTilesWithDelay(float delay) {
  for (;;) {
    MoveToDirection();
    co_await WaitForSeconds{delay};
  }
}
