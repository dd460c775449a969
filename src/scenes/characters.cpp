/*
 * Puts together the arena's characters as prefabs whose builders run at spawn time. The three
 * templates follow one path: Body makes the root with its capsule, controller, sounds and effects,
 * the template adds input or a brain and creates a model under that root, and Rig gives the model
 * its animator and kick. The controller from CharacterAnimator is built once and shared by the
 * characters made here. AddLocomotion stands apart so that another animator can start from the
 * same states.
 */
#include "scenes/characters.h"

#include "bots/ai.h"
#include "bots/bot.h"
#include "characters/character_mesh_manager.h"
#include "characters/kick.h"
#include "characters/kick_sound.h"
#include "characters/player_controller.h"
#include "characters/player_input.h"
#include "content/game_sounds.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/layers.h"
#include "platform/render/animator.h"
#include "scenes/effects.h"
#include "scenes/name_tag.h"
#include "scenes/skins.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {
// The capsule: 1.1 tall with its centre at the root, so the feet are 0.55 below it.
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.1f;
constexpr float kFeet = -kBodyHeight / 2;
// The money shower sits over the kicked bot's head.
constexpr Vector3 kMoneyOffset{0, 0.6f, 0};

// The half of a character that player and bots have in common. The tag doubles as the object's
// name. No model is attached yet: the caller creates one under the returned root and passes it to
// Rig.
GameObject& Body(Engine& engine, const char* tag, int layer, const CharacterTuning& tuning) {
  GameObject& root = engine.CreateGameObject(tag);
  root.SetTag(tag);
  root.SetLayer(layer);
  auto& body = root.AddComponent<CharacterController>();
  body.SetRadius(kBodyRadius);
  body.SetHeight(kBodyHeight);
  body.SetStepOffset(0.3f);
  auto& controller = root.AddComponent<PlayerController>();
  controller.speed = tuning.speed;
  controller.gravity = tuning.gravity;
  controller.jumpValue = tuning.jumpValue;
  controller.jumpDuration = tuning.jumpDuration;
  controller.radius = tuning.kickRadius;
  controller.mass = tuning.mass;
  controller.kickCooldown = tuning.kickCooldown;
  // A mask made from the layer number, not the number itself. Bots receive it too, as they share
  // this function.
  controller.botLayer = LayerMask::Of(kBotLayer);
  const GameSounds& sounds = GameSounds::Of(engine);
  controller.jumpSfx = sounds.jump.get();
  controller.wohooSfx = sounds.wohoo.get();
  // The smoke is made at once as part of this character; the effects below are handed over as
  // prefabs.
  controller.smokeEffect = AddSmokePuff(engine, root.transform());
  controller.lavaEffect = DeathEffectPrefab();
  controller.landEffectPrefab = LandEffectPrefab();
  controller.flyingEffectPrefab = FlyingEffectPrefab();
  controller.namePrefab = NameTagPrefab();
  return root;
}

void Rig(GameObject& model, const CharacterTuning& tuning) {
  // The root is at the capsule's middle, so the model goes down by 1.1 / 2 = 0.55 to put its feet
  // at the capsule's bottom.
  model.transform().SetLocalPosition({0, kFeet, 0});
  model.AddComponent<Animator>().SetController(CharacterAnimator());
  auto& kick = model.AddComponent<Kick>();
  kick.force = tuning.kickForce;
  kick.moneyParticle = MoneyParticlePrefab();
  kick.offset = kMoneyOffset;
  // Only the player's kicks strike, so bots never sound it.
  model.AddComponent<KickSound>().clip = GameSounds::Of(model.engine()).kick.get();
}
}  // namespace

void NameCharacterLayers() {
  Layers::SetName(kPlayerLayer, "Player");
  Layers::SetName(kBotLayer, "Bot");
}

CharacterTuning PlayerTuning() {
  return {};
}

// Bots walk at 180 against the player's 300 and keep the defaults for everything else, kick and
// mass included.
CharacterTuning BotTuning() {
  CharacterTuning tuning;
  tuning.speed = 180;
  return tuning;
}

void AddLocomotion(AnimatorControllerBuilder& b) {
  b.Bool("isMoving").Bool("isFalling").Bool("isJumping").Trigger("jumpToAir");
  b.State("Idle", 1.4f).State("Run", 0.5f).State("Jump", 0.5f, false).State("Fall", 0.6f);
  b.State("Land", 0.25f, false);
  b.Transition("Idle", "Run").If("isMoving").Duration(0.1f);
  b.Transition("Run", "Idle").IfNot("isMoving").Duration(0.15f);
  for (const char* grounded : {"Idle", "Run", "Land"}) {
    b.Transition(grounded, "Jump").If("isJumping").Duration(0.08f);
    b.Transition(grounded, "Fall").If("isFalling").Duration(0.15f);
  }
  b.Transition("Jump", "Fall").If("isFalling").Duration(0.2f);
  // Waits for both flags to clear and for 60 % of the jump clip, so a hop cut short still shows
  // its pose. If a fall begins first, the transition above takes over without that wait.
  b.Transition("Jump", "Land").IfNot("isJumping").IfNot("isFalling").ExitTime(0.6f).Duration(0.05f);
  b.Transition("Fall", "Land").IfNot("isFalling").Duration(0.05f);
  // A moving character leaves the landing at 60 % of the clip; a standing one plays it to the end.
  b.Transition("Land", "Run").If("isMoving").ExitTime(0.6f).Duration(0.1f);
  b.Transition("Land", "Idle").ExitTime(1).Duration(0.1f);
}

std::shared_ptr<const AnimatorController> CharacterAnimator() {
  // Built on the first call and kept from then on. It is const because the characters share it.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    AnimatorControllerBuilder b("kick arena character");
    AddLocomotion(b);
    b.Trigger("kick").Trigger("dance");
    b.State("Kick", 0.5f, false).State("Dance", 0.8f);
    b.Event("Kick", 0.4f, "KickPlayers");
    // Starts from any state, so a kick can interrupt a run or a jump. It ends in Idle, and the
    // locomotion flags lead on from there.
    b.FromAnyState("Kick").If("kick").Duration(0.05f);
    b.Transition("Kick", "Idle").ExitTime(1).Duration(0.1f);
    b.FromAnyState("Dance").If("dance").Duration(0.2f);
    return b.Build();
  }();
  return controller;
}

// The name lookup uses at(), so an index outside the catalogue, a negative one included, throws
// when the template is made rather than at spawn.
Prefab PlayerTemplate(int skinLook) {
  return {"Player " + SkinLooks().at(static_cast<std::size_t>(skinLook)).meshName,
          [skinLook](Engine& engine) -> GameObject& {
            const CharacterTuning tuning = PlayerTuning();
            GameObject& root = Body(engine, "Player", kPlayerLayer, tuning);
            root.AddComponent<PlayerInput>();
            root.GetComponent<PlayerController>()->characterPack = Constants::CharacterPacks::HyperCasual;
            Rig(CreateSkinnedCharacter(engine, skinLook, CharacterMeshOrder(skinLook), &root.transform()),
                tuning);
            return root;
          }};
}

Prefab StickPlayerTemplate(Color color) {
  return {"Stick player", [color](Engine& engine) -> GameObject& {
            const CharacterTuning tuning = PlayerTuning();
            GameObject& root = Body(engine, "Player", kPlayerLayer, tuning);
            root.AddComponent<PlayerInput>();
            root.GetComponent<PlayerController>()->characterPack = Constants::CharacterPacks::Stickman;
            Rig(CreateStickFigure(engine, color, &root.transform()), tuning);
            return root;
          }};
}

Prefab BotTemplate(int skinLook) {
  return {"Bot " + SkinLooks().at(static_cast<std::size_t>(skinLook)).meshName,
          [skinLook](Engine& engine) -> GameObject& {
            const CharacterTuning tuning = BotTuning();
            GameObject& root = Body(engine, "Bot", kBotLayer, tuning);
            root.AddComponent<Bot>();
            // The roster names the bots it finds by the tile-seeking brain. Here the wandering
            // brain steers, so this one stays switched off and does nothing.
            root.AddComponent<AI>().SetEnabled(false);
            GameObject& model =
                CreateSkinnedCharacter(engine, skinLook, CharacterMeshOrder(skinLook), &root.transform());
            Rig(model, tuning);
            // Looked up at spawn, so the template may be made before the manager exists. Without a
            // manager the bot keeps the look it was built with.
            if (CharacterMeshManager* skins = CharacterMeshManager::instance.get()) {
              skins->InitializeRandomSkin(root, Constants::CharacterPacks::HyperCasual);
            }
            return root;
          }};
}

}  // namespace scenes
