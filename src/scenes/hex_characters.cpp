#include "scenes/hex_characters.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "bots/ai.h"
#include "bots/ai_tip_toe.h"
#include "characters/controls.h"
#include "characters/input_controls.h"
#include "characters/name_ui.h"
#include "content/character_art.h"
#include "content/palette.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/bot_brains.h"
#include "scenes/characters.h"
#include "scenes/hex_floor.h"
#include "scenes/hex_hazards.h"
#include "scenes/skins.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// The name's sheet: 560 x 80 canvas units at 0.008 world units each, about 4.5 by 0.6, whose
// 60-unit letters (half a bean's height) read at phone size from the arena camera without
// covering the next character's name.
constexpr Vector2 kNameSize{560.0f, 80.0f};
constexpr float kNameScale = 0.008f;
constexpr float kNameFont = 60.0f;

// Everybody in one plain colour: white beans with a pale grey trim.
const CharacterLook kPlainLook{"Plain", palette::White, palette::Hex(0xD9DEE8)};

void Configure(Controls& c, const HexCharacterTuning& t, const HexCharacterMasks& masks) {
  c.speed = t.speed;
  c.jumpForce = t.jumpForce;
  c.gravity = t.gravity;
  c.turnSpeed = t.turnSpeed;
  c.collisionRadius = t.collisionRadius;
  c.groundLayer = masks.ground;
  c.jumpCooldown = t.jumpCooldown;
  c.canKick = true;
  c.kickRadius = t.kickRadius;
  c.kickCooldown = t.kickCooldown;
  c.kickForce = t.kickForce;
  c.participantsLayer = LayerMask::Of(kPlayerLayer) | LayerMask::Of(kBotLayer);
  c.kickSearchAngle = t.kickSearchAngle;
  c.kickDelay = t.kickDelay;
  c.pack = Constants::CharacterPacks::HyperCasual;
}

// The name over the head: a world-space sheet that NameUI turns to face the way the camera looks.
void AddName(Engine& engine, Transform& root, Color outline) {
  GameObject& sheet = engine.CreateGameObject("Name Canvas");
  sheet.transform().SetParent(&root, false);
  sheet.transform().SetLocalPosition({0, kHexNameHeight, 0});
  sheet.transform().SetLocalScale(Vector3::one() * kNameScale);
  sheet.AddComponent<RectTransform>().SetSizeDelta(kNameSize);
  sheet.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;

  GameObject& labelObject = engine.CreateGameObject("Name Text");
  labelObject.transform().SetParent(&sheet.transform(), false);
  labelObject.AddComponent<RectTransform>().Stretch();
  auto& label = labelObject.AddComponent<Text>();
  label.fontSize = kNameFont;
  label.alignment = TextAnchor::LowerCenter;
  label.color = palette::White;
  label.outlineColor = outline;
  label.outlineWidth = 6;
  sheet.AddComponent<NameUI>().nameText = label;
}

// The model a character wears: a skin look that MeshManager re-dresses at start, or one plain
// colour that it leaves alone.
struct Model {
  int skinLook = 0;
  const CharacterLook* plain = nullptr;
};

// Root with its body and Controls; the model, the animator that poses it, the feet and the name.
GameObject& Character(Engine& engine, const char* tag, int layer, Model model,
                      const HexCharacterTuning& tuning, Color nameOutline) {
  GameObject& root = engine.CreateGameObject(tag);
  root.SetTag(tag);
  root.SetLayer(layer);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetMass(1);
  // Upright whatever pushes it: Controls turns the root itself.
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.SetRadius(kHexBodyRadius);
  capsule.SetHeight(kHexBodyHeight);
  capsule.SetCenter({0, kHexBodyHeight / 2, 0});
  // On the root, so that the kick's strike event reaches Controls here; the model's skinned
  // renderer poses from the animator of its parent.
  root.AddComponent<Animator>().SetController(HexCharacterAnimator());

  GameObject& feet = engine.CreateGameObject("origin");
  feet.transform().SetParent(&root.transform(), false);

  auto& controls = root.AddComponent<Controls>();
  Configure(controls, tuning, HexMasks());
  controls.origin = feet.transform();

  if (model.plain) {
    // Not a family with skins, so that the plain colour stays on.
    controls.pack = Constants::CharacterPacks::Stickman;
    CreateCharacter(engine, *model.plain, &root.transform());
  } else {
    CreateSkinnedCharacter(engine, model.skinLook, MeshOrder(model.skinLook), &root.transform());
  }
  AddName(engine, root.transform(), nameOutline);
  return root;
}

GameObject& Player(Engine& engine, Model model) {
  GameObject& root = Character(engine, "Player", kPlayerLayer, model, HexPlayerTuning(), palette::PlayerBlue);
  root.AddComponent<InputControls>().controller = root.GetComponent<Controls>();
  AddHexPowerUps(engine, root);
  return root;
}

// The `spawn`th bot of the round (0 first): every fifth carries the simple brain, the others the
// tip-toe one with the suicide timer of its place in the spawn order.
GameObject& Bot(Engine& engine, Model model, std::size_t spawn) {
  GameObject& root = Character(engine, "Bot", kBotLayer, model, HexBotTuning(), palette::Ink);
  Transform& feet = *root.GetComponent<Controls>()->origin;
  const LayerMask tiles = HexMasks().tiles;
  if (spawn % kSimpleBrainEvery == kSimpleBrainEvery - 1) {
    auto& brain = root.AddComponent<AI>();
    brain.leftSearchAngle = kSeekingBrain.leftSearchAngle;
    brain.rightSearchAngle = kSeekingBrain.rightSearchAngle;
    brain.searchRadius = kSeekingBrain.searchRadius;
    brain.origin = feet;
    brain.hexMask = tiles;
    brain.startTimer = kSeekingBrain.startTimer;
  } else {
    auto& brain = root.AddComponent<AITipToe>();
    brain.ground = feet;
    brain.searchDelay = kTipToeBrain.searchDelay;
    brain.searchRadius = kTipToeBrain.searchRadius;
    brain.searchAngle = kTipToeBrain.searchAngle;
    brain.hexMask = tiles;
    brain.startTimer = kTipToeBrain.startTimer;
    brain.suicideTimer = TipToeSuicideTimer(spawn);
  }
  return root;
}

// A template that knows how many bots it has made: the spawner makes them in spawn-point order,
// once per scene load, and each scene build makes its templates afresh.
Prefab CountingBotTemplate(std::string name, Model model) {
  auto made = std::make_shared<std::size_t>(0);
  return {std::move(name),
          [made, model](Engine& engine) -> GameObject& { return Bot(engine, model, (*made)++); }};
}

}  // namespace

HexCharacterTuning HexPlayerTuning() {
  return {};
}

HexCharacterTuning HexBotTuning() {
  HexCharacterTuning tuning;
  tuning.speed = 4.2f;
  return tuning;
}

HexCharacterMasks HexMasks() {
  return {.ground = LayerMask::Of(kHexLayer) | LayerMask::Of(kGroundLayer),
          .tiles = LayerMask::Of(kHexLayer)};
}

std::shared_ptr<const AnimatorController> HexCharacterAnimator() {
  static const std::shared_ptr<const AnimatorController> controller = [] {
    AnimatorControllerBuilder b("sinking floor character");
    b.Bool("isMoving")
        .Bool("isFalling")
        .Bool("isJumping")
        .Trigger("landToGround")
        .Trigger("kick")
        .Trigger("dance");
    b.State("Idle", 1.4f).State("Run", 0.5f).State("Jump", 0.5f, false).State("Fall", 0.6f);
    b.State("Land", 0.25f, false).State("Kick", 0.45f, false).State("Dance", 0.8f);
    b.Event("Kick", 0.4f, "Kick");
    b.Transition("Idle", "Run").If("isMoving").Duration(0.1f);
    b.Transition("Run", "Idle").IfNot("isMoving").Duration(0.15f);
    for (const char* grounded : {"Idle", "Run", "Land"}) {
      b.Transition(grounded, "Jump").If("isJumping").Duration(0.08f);
      b.Transition(grounded, "Fall").If("isFalling").Duration(0.15f);
    }
    // Back on the ground: "isJumping" is cleared and "landToGround" set on every grounded frame;
    // the trigger alone would still be set from before the hop.
    b.Transition("Jump", "Land").IfNot("isJumping").If("landToGround").Duration(0.05f);
    b.Transition("Fall", "Land").IfNot("isFalling").If("landToGround").Duration(0.05f);
    b.Transition("Land", "Run").If("isMoving").ExitTime(0.6f).Duration(0.1f);
    b.Transition("Land", "Idle").ExitTime(1).Duration(0.1f);
    b.FromAnyState("Kick").If("kick").Duration(0.05f);
    b.Transition("Kick", "Run").If("isMoving").ExitTime(1).Duration(0.1f);
    b.Transition("Kick", "Idle").ExitTime(1).Duration(0.1f);
    b.FromAnyState("Dance").If("dance").Duration(0.2f);
    return b.Build();
  }();
  return controller;
}

Prefab HexPlayerTemplate() {
  return {"Hex player", [](Engine& engine) -> GameObject& { return Player(engine, Model{}); }};
}

Prefab HexUnicolorPlayerTemplate() {
  return {"Hex plain player",
          [](Engine& engine) -> GameObject& { return Player(engine, Model{.plain = &kPlainLook}); }};
}

Prefab HexBotTemplate() {
  // MeshManager gives each bot a random look at its start.
  return CountingBotTemplate("Hex bot", Model{.skinLook = 1});
}

Prefab HexUnicolorBotTemplate() {
  return CountingBotTemplate("Hex plain bot", Model{.plain = &kPlainLook});
}

}  // namespace scenes
