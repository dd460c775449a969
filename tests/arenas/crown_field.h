#pragma once
// A small crown-chase field for the tests: participants (a capsule on the walkers' layer,
// the capsule body, the crown logic, a head anchor and an animator with the body's parameters), the
// one crown, and on demand the round and the crown manager. The bodies are not handed their
// capsule, so they stay where a test puts them; their axes show what the crown logic steers.

#include <memory>
#include <string>

#include "arenas/catch_crown.h"
#include "arenas/crown_manager.h"
#include "characters/hexa_player_controller.h"
#include "core/prototype_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"

namespace crown_field {

// The layer participants stand on until they hold the crown or are robbed.
inline constexpr int kWalkerLayer = 9;
inline constexpr platform::LayerMask kHolders = platform::LayerMask::Of(CatchCrown::kHolderLayer);
inline constexpr platform::LayerMask kChasers =
    platform::LayerMask::Of(kWalkerLayer) | platform::LayerMask::Of(CatchCrown::kRobbedLayer);
// Where the head anchor sits over a participant's root.
inline constexpr float kHeadHeight = 1;

struct Knobs {
  float stealRadius = 1.5f;
  float searchRadius = 20;
  float fleeRadius = 20;
  float searchDelay = 0.5f;
};

inline std::shared_ptr<const platform::AnimatorController> BodyAnimations() {
  platform::AnimatorControllerBuilder builder("crown chaser");
  builder.Bool("isMoving").Bool("isFalling").Bool("isJumping").Trigger("jumpToAir").Trigger("steal").Trigger(
      "dance");
  builder.State("Idle", 1, true);
  return builder.Build();
}

inline platform::GameObject& AddCrown(platform::Engine& engine) {
  platform::GameObject& crown = engine.CreateGameObject("crown");
  crown.transform().SetPosition({100, 0, 100});
  return crown;
}

// A participant tagged `tag` ("Player" or "Bot") standing at `at`; `crown` is the field's crown.
inline CatchCrown& AddParticipant(platform::Engine& engine, const std::string& tag, platform::Vector3 at,
                                  platform::GameObject* crown, const Knobs& knobs = {}) {
  using namespace platform;
  GameObject& root = engine.CreateGameObject(tag);
  root.SetTag(tag);
  root.SetLayer(kWalkerLayer);
  root.transform().SetPosition(at);
  // The capsule is what the crown queries find; it moves the body only where a test hands it over.
  root.AddComponent<CharacterController>();
  GameObject& head = engine.CreateGameObject("head");
  head.transform().SetParent(&root.transform(), false);
  head.transform().SetLocalPosition({0, kHeadHeight, 0});
  GameObject& model = engine.CreateGameObject("model");
  model.transform().SetParent(&root.transform(), false);
  model.AddComponent<Animator>().SetController(BodyAnimations());
  root.AddComponent<HexaPlayerController>();
  auto& participant = root.AddComponent<CatchCrown>();
  participant.stealRadius = knobs.stealRadius;
  participant.searchRadius = knobs.searchRadius;
  participant.fleeRadius = knobs.fleeRadius;
  participant.searchDelay = knobs.searchDelay;
  participant.ownerMask = kHolders;
  participant.nonOwnerMask = kChasers;
  participant.crown = crown;
  participant.head = head.transform();
  return participant;
}

// The round of the chase and the crown manager, with their two panels (inactive).
struct Round {
  PrototypeManager* manager = nullptr;
  platform::GameObject* winPanel = nullptr;
  platform::GameObject* losePanel = nullptr;
};

inline Round AddRound(platform::Engine& engine) {
  Round round;
  engine.CreateGameObject("CrownManager").AddComponent<CrownManager>();
  round.winPanel = &engine.CreateGameObject("win panel");
  round.losePanel = &engine.CreateGameObject("lose panel");
  round.winPanel->SetActive(false);
  round.losePanel->SetActive(false);
  round.manager = &engine.CreateGameObject("PrototypeManager").AddComponent<PrototypeManager>();
  round.manager->winPanel = round.winPanel;
  round.manager->losePanel = round.losePanel;
  return round;
}

inline platform::Animator& AnimatorOf(const CatchCrown& participant) {
  return *participant.gameObject().GetComponentInChildren<platform::Animator>();
}

}  // namespace crown_field
