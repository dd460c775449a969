/*
 * Builds the chase's characters and the settings they share: layer names, masks, tuning and one
 * animator controller. Body makes what player and bots have in common, the capsule, movement,
 * model, crown catcher and name. CreateCrownPlayer then adds input and the arrow, CreateCrownBot
 * the brain, and both hand their driver the same kind of HexaPlayerController. The crown has to
 * exist beforehand, as its reference is given out while a character is built.
 */
#include "scenes/crown_characters.h"

#include "arenas/catch_crown.h"
#include "arenas/directional_arrow.h"
#include "bots/ai_hexa.h"
#include "characters/hexa_player_controller.h"
#include "characters/hexa_player_input.h"
#include "characters/name.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "scenes/characters.h"
#include "scenes/effects.h"
#include "scenes/hex_floor.h"
#include "scenes/name_tag.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Roots sit at the capsule's centre, so the feet are half a body height below; what belongs at
// floor level is placed from here.
constexpr float kFeet = -kCrownBodyHeight / 2;
// The arrow lies flat just over the floor, a body's width ahead of the feet, 0.8 long.
constexpr float kArrowLift = 0.08f;
constexpr float kArrowReach = 1.05f;
constexpr float kArrowScale = 0.8f;
constexpr float kCrownNameScale = 0.7f;

// def.look must point to a look; def.crown may be null, and the catcher then starts without one.
GameObject& Body(Engine& engine, const char* tag, int layer, const CrownCharacterDef& def, float speed) {
  const CrownTuning tuning = CrownChaseTuning();
  const CrownMasks masks = CrownChaseMasks();
  GameObject& root = engine.CreateGameObject(def.name);
  root.SetTag(tag);
  root.SetLayer(layer);
  root.transform().SetPosition(def.position);
  root.transform().SetEulerAngles({0, def.yaw, 0});
  auto& capsule = root.AddComponent<CharacterController>();
  capsule.SetRadius(kCrownBodyRadius);
  capsule.SetHeight(kCrownBodyHeight);
  capsule.SetStepOffset(0.3f);
  // The body moves by its capsule; the rigid body only rides along, moved by nothing but code.
  auto& rb = root.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  rb.SetUseGravity(false);

  auto& controller = root.AddComponent<HexaPlayerController>();
  controller.speed = speed;
  controller.gravity = tuning.gravity;
  controller.jumpValue = tuning.jumpValue;
  controller.jumpDuration = tuning.jumpDuration;
  controller.landEffectPrefab = LandEffectPrefab();
  controller.namePrefab = NameTagPrefab();
  controller.characterController = capsule;

  // The model, its feet at the bottom of the capsule, posed by the animator beside it.
  GameObject& model = CreateCharacter(engine, *def.look, &root.transform());
  model.transform().SetLocalPosition({0, kFeet, 0});
  model.AddComponent<Animator>().SetController(CrownCharacterAnimator());

  GameObject& head = engine.CreateGameObject("head");
  head.transform().SetParent(&model.transform(), false);
  // The anchor height counts from the body's centre, but the model's origin is at the feet.
  // Subtracting the negative kFeet adds the missing half: for a body 2 high, kFeet would be -1 and
  // the anchor 1 higher in the model.
  head.transform().SetLocalPosition({0, kHeadAnchorHeight - kFeet, 0});
  if (auto* skin = model.GetComponent<SkinnedMeshRenderer>()) {
    // On the head bone, so the crown nods and bounces with the head.
    const Vector3 bone =
        skin->rig()->bones()[static_cast<std::size_t>(skin->rig()->FindBone("head"))].bindPosition;
    // Subtracting the bone's bind position turns the same point into an offset from the bone, so
    // in the bind pose the anchor stays where it was. A skinned look needs a bone called "head",
    // since its index is used directly.
    skin->AttachToBone(head.transform(), "head", Vector3{0, kHeadAnchorHeight - kFeet, 0} - bone);
  }

  auto& catcher = root.AddComponent<CatchCrown>();
  catcher.stealRadius = tuning.stealRadius;
  catcher.fleeRadius = tuning.fleeRadius;
  catcher.searchRadius = tuning.searchRadius;
  catcher.ownerMask = masks.owner;
  catcher.nonOwnerMask = masks.nonOwner;
  catcher.searchDelay = tuning.searchDelay;
  catcher.head = head.transform();
  if (def.crown) catcher.crown = *def.crown;

  // The name over the head, above where the crown sits.
  GameObject& nameTag = Instantiate(NameTagPrefab(), &root.transform());
  // Under the root, not the head, so the name does not nod with the animation.
  nameTag.transform().SetLocalPosition({0, kCrownNameHeight, 0});
  // The whole cast crowds round the holder here: smaller names keep the crowd readable.
  nameTag.transform().SetLocalScale(Vector3::one() * kCrownNameScale);
  if (auto* name = nameTag.GetComponent<Name>()) {
    controller.charName = *name;
    name->SetName(def.name);
  }
  return root;
}

}  // namespace

void NameCrownLayers() {
  NameCharacterLayers();
  NameHexFloorLayers();
  Layers::SetName(kCrownHolderLayer, "Holder");
  Layers::SetName(kRobbedLayer, "Robbed");
}

// A character's layer decides which mask finds it: the holder's layer is in owner alone, and a
// robbed character still counts among the non-owners.
CrownMasks CrownChaseMasks() {
  return {.owner = LayerMask::Of(kCrownHolderLayer),
          .nonOwner = LayerMask::Of(kPlayerLayer) | LayerMask::Of(kBotLayer) | LayerMask::Of(kRobbedLayer),
          .tiles = LayerMask::Of(kHexLayer)};
}

CrownTuning CrownChaseTuning() {
  // The values are CrownTuning's own member defaults, so they are tuned there; Body and both
  // create functions read them through this call.
  return {};
}

std::shared_ptr<const AnimatorController> CrownCharacterAnimator() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    AnimatorControllerBuilder b("crown chase character");
    // Has to supply the Run and Idle states and the isMoving parameter that the transitions below
    // name.
    AddLocomotion(b);
    b.Trigger("steal").Trigger("dance");
    // Steal plays once; Dance loops and gets no exit of its own below, so a dance goes on until a
    // transition from any state ends it.
    b.State("Steal", 0.4f, false).State("Dance", 0.8f);
    // The grab: a quick reach and pull, then back to running or standing.
    b.FromAnyState("Steal").If("steal").Duration(0.05f);
    // ExitTime(1) lets the 0.4 second grab finish. The conditional way to Run is listed before the
    // unconditional one to Idle, which would otherwise take a moving character too.
    b.Transition("Steal", "Run").If("isMoving").ExitTime(1).Duration(0.1f);
    b.Transition("Steal", "Idle").ExitTime(1).Duration(0.1f);
    b.FromAnyState("Dance").If("dance").Duration(0.2f);
    return b.Build();
  }();
  return controller;
}

GameObject& CreateCrownPlayer(Engine& engine, const CrownCharacterDef& def) {
  GameObject& root = Body(engine, "Player", kPlayerLayer, def, CrownChaseTuning().playerSpeed);
  root.AddComponent<HexaPlayerInput>().controller = root.GetComponent<HexaPlayerController>();

  // The arrow turns about the feet; its mesh lies ahead of them.
  GameObject& pivot = engine.CreateGameObject("Crown arrow");
  pivot.transform().SetParent(&root.transform(), false);
  pivot.transform().SetLocalPosition({0, kFeet + kArrowLift, 0});
  GameObject& mesh = engine.CreateGameObject("Crown arrow mesh");
  mesh.transform().SetParent(&pivot.transform(), false);
  // Ahead along the pivot's +Z: a pivot turned 90 degrees about Y carries the mesh from (0, 0,
  // 1.05) to (1.05, 0, 0), still flat over the floor.
  mesh.transform().SetLocalPosition({0, 0, kArrowReach});
  mesh.transform().SetLocalScale(Vector3::one() * kArrowScale);
  mesh.AddComponent<MeshFilter>().SetSharedMesh(ArrowMesh(engine));
  auto& arrowRenderer = mesh.AddComponent<MeshRenderer>();
  arrowRenderer.SetSharedMaterial(ArrowMaterial(engine));
  arrowRenderer.castShadows = false;

  auto& arrow = root.AddComponent<DirectionalArrow>();
  arrow.arrow = pivot.transform();
  if (def.crown) arrow.crown = def.crown->transform();
  return root;
}

GameObject& CreateCrownBot(Engine& engine, const CrownCharacterDef& def) {
  const CrownTuning tuning = CrownChaseTuning();
  GameObject& root = Body(engine, "Bot", kBotLayer, def, tuning.botSpeed);
  GameObject& feet = engine.CreateGameObject("ground");
  feet.transform().SetParent(&root.transform(), false);
  feet.transform().SetLocalPosition({0, kFeet, 0});

  auto& brain = root.AddComponent<AIHexa>();
  brain.controller = root.GetComponent<HexaPlayerController>();
  brain.ground = feet.transform();
  brain.searchDelay = tuning.brainSearchDelay;
  brain.searchRadius = tuning.brainSearchRadius;
  brain.searchAngle = tuning.brainSearchAngle;
  // Minimum, maximum and current value are one number, so a draw between the limits could give
  // nothing else; the suicide times below are tied together likewise.
  brain.minStoppingDistance = brain.maxStoppingDistance = brain.stoppingDistance = tuning.stoppingDistance;
  brain.isBoundConscious = true;
  brain.minSuicideTime = brain.maxSuicideTime = brain.suicideTimer = tuning.suicideTimer;
  brain.hexMask = CrownChaseMasks().tiles;
  return root;
}

}  // namespace scenes
