#include "bots/bot.h"

#include "characters/player_controller.h"
#include "core/event_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"

using namespace platform;

namespace {
// How many directions one walk picks before the bot settles on the last one.
constexpr int kPicks = 10;

// Each direction's way back. The last two rows pair entries of the table rather than negating them
// exactly, so a bot turned back from (0.3, -0.9) leaves along (-0.5, 0.9).
Vector2 OppositeOf(Vector2 direction) {
  struct Row {
    Vector2 from, to;
  };
  static constexpr Row kRows[] = {
      {{1, 0}, {-1, 0}},
      {{-1, 0}, {1, 0}},
      {{0.5f, 0.8f}, {-0.5f, -0.8f}},
      {{0.3f, -0.9f}, {-0.5f, 0.9f}},
      {{-0.5f, -0.8f}, {0.5f, 0.8f}},
      {{-0.5f, 0.9f}, {0.3f, -0.9f}},
  };
  for (const Row& row : kRows) {
    if (row.from == direction) return row.to;
  }
  return direction;
}

// A whole number of seconds from 1 to 4.
double WalkSeconds() {
  return Random::Range(1, 5);
}
}  // namespace

void Bot::Start() {
  controller = GetComponent<PlayerController>();
}

void Bot::OnEnable() {
  EventManager::Listen(EventKind::GAME_STARTED, Listener::Of(this, &Bot::OnGameStarted));
}

void Bot::OnDisable() {
  EventManager::Unlisten(EventKind::GAME_STARTED, Listener::Of(this, &Bot::OnGameStarted));
}

void Bot::OnGameStarted() {
  // Each axis -1 or 0, never +1: a short shuffle backwards or to the left, or none at all.
  const float vertical = static_cast<float>(Random::Range(-1, 1));
  const float horizontal = static_cast<float>(Random::Range(-1, 1));
  if (controller) {
    controller->Vertical = vertical;
    controller->Horizontal = horizontal;
  }
  Invoke(&Bot::Stop, 1);
}

void Bot::Stop() {
  if (!controller) return;
  controller->Vertical = 0;
  controller->Horizontal = 0;
}

void Bot::OnTriggerEnter(Collider& other) {
  // The nudge's scheduled Stop is a delayed call, not a routine, so it survives this.
  StopAllCoroutines();
  Stop();
  if (other.CompareTag("BotsBound")) {
    StartCoroutine(SelectOppositeDirection());
  } else {
    StartCoroutine(SelectDirection());
  }
}

Routine Bot::SelectDirection() {
  for (int pick = 0; pick < kPicks; ++pick) {
    currentDirection =
        directions[static_cast<std::size_t>(Random::Range(0, static_cast<int>(directions.size())))];
    ApplyDirection();
    co_await WaitForSeconds{WalkSeconds()};
  }
}

Routine Bot::SelectOppositeDirection() {
  currentDirection = OppositeOf(currentDirection);
  ApplyDirection();
  co_await WaitForSeconds{WalkSeconds()};
  StartCoroutine(SelectDirection());
}

void Bot::ApplyDirection() {
  if (!controller) return;
  // The table's x steers forward (world Z) and its y sideways (world X).
  controller->Vertical = currentDirection.x;
  controller->Horizontal = currentDirection.y;
}
