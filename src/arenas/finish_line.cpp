#include "arenas/finish_line.h"

#include "core/event_manager.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

using namespace platform;

void FinishLine::OnTriggerEnter(Collider& other) {
  if (reached || !other.CompareTag("Player")) return;
  // A player who has already fallen, or a round that has not started, has nothing to win.
  if (!GameManager::Instance || GameManager::Instance->State() != GameManager::GameState::Game) return;
  reached = true;
  EventManager::Trigger(EventKind::ON_WIN);
}
