/*
 * Steers a bot by remembering the nearest live tile and turning toward it. Once the start timer
 * has run out, each frame refreshes closestHex and then converts its direction into a Horizontal
 * value of 1, -1 or 0.
 */
#include "bots/ai.h"

#include <limits>

#include "arenas/hex.h"
#include "characters/controls.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace platform;

void AI::Start() {
  control = GetComponent<Controls>();
}

void AI::Update() {
  startTimer -= Time::deltaTime();
  if (startTimer > 0) return;
  FindClosestTiles();
  CountTiles();
}

void AI::FindClosestTiles() {
  if (!origin) return;
  const Vector3 position = transform().position();
  float best = std::numeric_limits<float>::infinity();
  // The sphere is centred on origin, but nearness is measured from the bot itself. When nothing
  // suitable is found, closestHex keeps its earlier tile; on equal distances the later collider
  // wins.
  for (Collider* collider : Physics::OverlapSphere(origin->position(), searchRadius, hexMask)) {
    const Hex* hex = collider->GetComponent<Hex>();
    if (!hex || hex->isDisappearing) continue;
    const float dist = Vector3::Distance(collider->transform().position(), position);
    if (dist <= best) {
      closestHex = collider->transform();
      best = dist;
    }
  }
}

void AI::CountTiles() {
  // A remembered tile whose object has been destroyed gives nothing to steer by.
  if (!closestHex || !control) return;
  // The search angles are full cone widths. On level ground a rightSearchAngle of 60 turns the bot
  // right for tiles 15 to 75 degrees to its right; a tile straight ahead gives 0.
  const Vector3 d = (closestHex->position() - transform().position()).normalized();
  const Vector3 ahead = transform().forward();
  const Vector3 right = transform().right();
  // Each cone is centred 45 degrees off straight ahead; the right one wins where they overlap.
  if (Vector3::Angle(ahead + right, d) < rightSearchAngle * 0.5f) {
    control->Horizontal = 1;
  } else if (Vector3::Angle(ahead - right, d) < leftSearchAngle * 0.5f) {
    control->Horizontal = -1;
  } else {
    control->Horizontal = 0;
  }
}
