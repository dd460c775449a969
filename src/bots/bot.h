#pragma once
// Bot: the wandering brain of a kick-them-off bot. It only writes the two steering axes of the
// PlayerController beside it: a short nudge when the game starts, then a fresh walk from a fixed
// table of directions on every trigger contact, turning back at the arena's bounds.

#include <array>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector2.h"

namespace platform {
class Collider;
}
class PlayerController;

class Bot : public platform::Behaviour {
 public:
  platform::Ref<PlayerController> controller;
  // Used as they stand: the four diagonals are not of unit length, so bots walk them slower.
  std::array<platform::Vector2, 6> directions{
      {{1, 0}, {-1, 0}, {0.5f, 0.8f}, {0.3f, -0.9f}, {-0.5f, -0.8f}, {-0.5f, 0.9f}}};
  platform::Vector2 currentDirection;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(platform::Collider& other) override;

  void OnGameStarted();
  void Stop();

 private:
  platform::Routine SelectDirection();
  platform::Routine SelectOppositeDirection();
  void ApplyDirection();
};
