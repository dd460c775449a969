#pragma once
// Controls: the rigid-body character of the round-HUD arenas. The user's character ("Player")
// always runs forward and turns by both input axes; a bot walks in the world direction its brain
// writes into the axes. Every character hops by itself when it leaves the ground, is pulled down by
// extra gravity, winds up a kick when another character stands in the cone in front of it and then
// shoves everyone within reach, and dies with a splash below y = 2.

#include <vector>

#include "core/constants.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector3.h"
#include "platform/physics/layers.h"

namespace platform {
class Animator;
class Collider;
class Rigidbody;
class Transform;
}  // namespace platform

class Controls : public platform::Behaviour {
 public:
  // Below this world height a character is out.
  static constexpr float kDeathHeight = 2;

  float Horizontal = 0;
  float Vertical = 0;
  float speed = 0;
  float jumpForce = 0;
  float gravity = 0;
  float turnSpeed = 0;
  platform::Ref<platform::Animator> animator;
  platform::Ref<platform::Rigidbody> rb;
  platform::Vector3 moveDirection;
  bool canMove = false;
  platform::Ref<platform::Transform> origin;
  float collisionRadius = 0;
  bool onGround = false;
  platform::LayerMask groundLayer;
  float jumpCooldown = 0;
  float jumpCounter = 0;
  bool canKick = false;
  float kickRadius = 0;
  float kickCooldown = 0;
  float kickForce = 0;
  platform::LayerMask participantsLayer;
  float kickSearchAngle = 0;
  float kickDelay = 0;
  float kickCounter = 0;
  std::vector<platform::Ref<platform::Collider>> Objects;
  Constants::CharacterPacks pack = Constants::CharacterPacks::HyperCasual;

  float Speed() const { return speed; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // Animation events: "Kick" calls Kick().
  void OnMessage(std::string_view method) override;

  void OnGameStarted();
  void OnWin();
  void onDeath();  // the design's casing
  // The strike of the kick animation: pushes every tagged character the kick found.
  void Kick();
  void Die();

  // The impulse of a kick: the direction's horizontal part times `force`.
  static void KickImpact(platform::Rigidbody& obj, const platform::Vector3& dir, float force);

 private:
  void DeathCheck();
  void Move();
  void Rotate();
  void GroundCheck();
  void DetectParticipants();
  platform::Routine KickTrigger();

  // The tag, read once at start: the user's character runs and turns, bots walk.
  bool isPlayer_ = false;
  // Animator parameter ids, resolved once at start.
  int isMovingId_ = -1;
  int isFallingId_ = -1;
  int isJumpingId_ = -1;
  int landToGroundId_ = -1;
  int kickId_ = -1;
  int danceId_ = -1;
};
