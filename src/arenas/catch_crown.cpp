/*
 * Runs the crown chase for one participant, player or bot. A coroutine started on enable calls
 * Check at intervals, and crownOwner decides whether that check tries to rob and pursue or carries
 * the crown and flees. Bots turn the nearest target into directionToMove, which Steer passes to
 * the controller. Ownership moves between participants by writing the other one's crownOwner and
 * layer directly, and OnDeath passes it on through CrownManager.
 */
#include "arenas/catch_crown.h"

#include <limits>

#include "arenas/crown_manager.h"
#include "characters/hexa_player_controller.h"
#include "core/prototype_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace platform;

void CatchCrown::Awake() {
  isPlayer_ = CompareTag("Player");
}

void CatchCrown::OnEnable() {
  controller = GetComponent<HexaPlayerController>();
  // The delay is copied into the routine here, so a later change to searchDelay takes effect only
  // at the next enable.
  StartCoroutine(CheckRoutine(searchDelay));
}

void CatchCrown::Update() {
  // Runs on below zero without a stop; only its sign matters to the checks.
  immunityTimer -= Time::deltaTime();
}

Routine CatchCrown::CheckRoutine(float delay) {
  for (;;) {
    Check();
    co_await WaitForSeconds{delay};
  }
}

void CatchCrown::Check() {
  if (!crownOwner) {
    CheckForCrown();
    if (!isPlayer_) CheckForOwner();
    return;
  }
  // Ownership is only a flag until this point: a new owner gets the crown object on its head at
  // its next check, not at the moment of the steal.
  if (crown && head) {
    Transform& crownTransform = crown->transform();
    crownTransform.SetParent(head.get());
    crownTransform.SetPosition(head->position());
    crownTransform.SetRotation(Quaternion::Euler(endAngle));
  }
  if (!isPlayer_) CheckForNonOwner();
}

void CatchCrown::CheckForCrown() {
  for (Collider* collider : Physics::OverlapSphere(transform().position(), stealRadius, ownerMask)) {
    CatchCrown* holder = collider->GetComponent<CatchCrown>();
    if (!holder || !holder->crownOwner || holder->immunityTimer > 0) continue;
    // Immunity is set before ownership, and both sides change within this one pass, so the old
    // holder has lost the flag by the time the thief gains it.
    immunityTimer = kImmunitySeconds;
    if (controller) controller->Steal();
    holder->crownOwner = false;
    holder->gameObject().SetLayer(kRobbedLayer);
    CrownSteal();
  }
}

void CatchCrown::CheckForOwner() {
  const Vector3 position = transform().position();
  const std::vector<Collider*> holders = Physics::OverlapSphere(position, searchRadius, ownerMask);
  // With no holder in range Steer is not called, so the controller keeps the last direction given
  // here.
  if (holders.empty()) return;
  float best = std::numeric_limits<float>::infinity();
  for (Collider* collider : holders) {
    const float dist = Vector3::Distance(collider->transform().position(), position);
    const CatchCrown* holder = collider->GetComponent<CatchCrown>();
    // Holders still immune are passed over: the chase goes on toward the one chased before.
    if (dist <= best && holder && holder->immunityTimer < 0) {
      closestEntity = collider->transform();
      best = dist;
    }
  }
  if (closestEntity) directionToMove = (closestEntity->position() - position).normalized();
  Steer();
}

void CatchCrown::CheckForNonOwner() {
  const Vector3 position = transform().position();
  const std::vector<Collider*> chasers = Physics::OverlapSphere(position, fleeRadius, nonOwnerMask);
  if (chasers.empty()) return;
  float best = std::numeric_limits<float>::infinity();
  for (Collider* collider : chasers) {
    const float dist = Vector3::Distance(collider->transform().position(), position);
    if (dist <= best) {
      closestEntity = collider->transform();
      best = dist;
    }
  }
  // Own position minus the chaser's points away from it: a chaser 2 units along +x gives (-1, 0,
  // 0).
  if (closestEntity) directionToMove = (position - closestEntity->position()).normalized();
  Steer();
}

void CatchCrown::Steer() {
  // The height part is dropped without normalising again, so a target above or below gives an
  // input shorter than 1.
  decidedDir = {directionToMove.x, directionToMove.z};
  if (!controller) return;
  controller->Vertical = decidedDir.y;
  controller->Horizontal = decidedDir.x;
}

void CatchCrown::CrownSteal() {
  crownOwner = true;
  gameObject().SetLayer(kHolderLayer);
}

void CatchCrown::OnDeath() {
  // Stopped first, so that the dead participant makes no more checks and cannot steal the crown
  // back.
  StopAllCoroutines();
  if (crownOwner && CrownManager::instance) CrownManager::instance->RespawnCrown(*this);
  PrototypeManager* round = PrototypeManager::instance.get();
  if (!round) return;
  if (isPlayer_) {
    round->Lose();
  } else {
    --round->botCounter;
  }
}
