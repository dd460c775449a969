/*
 * Builds a playable round in code, without the game's assets: Clip, Effect and CharacterAnimations
 * make small substitutes for sounds, effects and animations. Constructing a HudScene registers the
 * scenes and loads the round; Build then creates the managers, wires the substitutes into them and
 * leaves references to the hub and the HUD in public fields. A test adds ground and characters,
 * steps the harness, and reads the outcome through those fields or through Effects, Played and
 * Plays. Effects are recognised by their tag and clips by their names, so the helpers that set
 * these must stay in step with the readers.
 */
#pragma once
// A small round of the sinking-floor arenas for tests: the round hub, the sound and effects banks,
// the preferences and the coin balance, optionally the round HUD with its panels and labels, and
// rigid-body characters made on demand. No floor unless a test lays one (Ground).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/controls.h"
#include "characters/name_ui.h"
#include "core/events_manager.h"
#include "core/fx_manager.h"
#include "core/game_manager.h"
#include "core/profile_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/testing/harness.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "scenes/classic_panels.h"
#include "scenes/scene_kit.h"
#include "ui/ui_manager.h"

namespace hud_test {

// Character and Ground place objects on these layers, and the masks given to Controls are built
// from the same constants, so the two cannot drift apart.
inline constexpr int kPlayerLayer = 8;
inline constexpr int kBotLayer = 9;
inline constexpr int kGroundLayer = 11;
inline constexpr int kRoundScene = 1;

inline std::shared_ptr<platform::AudioClip> Clip(const char* name, float seconds = 0.2f) {
  // Every sample is 0.1. At 44100 a second the default 0.2 s gives 8820 samples, and the 30 s of
  // music 1323000.
  return std::make_shared<platform::AudioClip>(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

// An effect template: an empty object tagged "Effect" under the effect's name.
inline platform::Prefab Effect(std::string name) {
  // The lambda keeps its own copy of the name, since it runs when the effect is spawned, after
  // this call has returned. The tag is what HudScene::Effects looks for.
  return {name, [name](platform::Engine& engine) -> platform::GameObject& {
            platform::GameObject& object = engine.CreateGameObject(name);
            object.SetTag("Effect");
            return object;
          }};
}

// The parameters Controls sets, and a kick state whose strike calls "Kick" halfway through.
inline std::shared_ptr<const platform::AnimatorController> CharacterAnimations() {
  platform::AnimatorControllerBuilder builder("rigid character");
  builder.Bool("isMoving")
      .Bool("isFalling")
      .Bool("isJumping")
      .Trigger("landToGround")
      .Trigger("kick")
      .Trigger("dance");
  builder.State("Run", 1, true);
  builder.State("Kick", 0.4f, false);
  // Half of the state's 0.4 s, so the strike comes 0.2 s after the kick begins.
  builder.Event("Kick", 0.5f, "Kick");
  // Leaves the kick only once it has played to its end, and without a blend.
  builder.Transition("Kick", "Run").ExitTime(1).Duration(0);
  builder.FromAnyState("Kick").If("kick").Duration(0);
  return builder.Build();
}

// What a test may change in a character before it starts; the rest are the fixture's values.
struct CharacterDef {
  // Also becomes the object's name and picks its layer. Tests fill this struct with designated
  // initialisers, which C++ wants in declaration order, so moving a field can stop them from
  // compiling.
  std::string tag = "Bot";
  platform::Vector3 position{0, 10, 0};
  float yaw = 0;
  bool canMove = true;   // as after the round's start
  bool floating = true;  // no gravity of the body's own, so that only what Controls adds acts on it
  // The zeros for speed, jump force and gravity keep a character where it was placed until a test
  // asks for movement.
  float speed = 0;
  float turnSpeed = 90;
  float jumpForce = 0;
  float jumpCooldown = 0.5f;
  float gravity = 0;
  float collisionRadius = 0.2f;
  bool canKick = false;
  float kickRadius = 2;
  float kickForce = 4;
  float kickSearchAngle = 90;
  float kickDelay = 0.2f;
  float kickCooldown = 1;
};

struct SceneDef {
  // When false, BuildHud is skipped and the HUD references in HudScene stay unset; the hub and the
  // managers are still built.
  bool hud = true;
};

class HudScene {
 public:
  // The clips must be declared before the harness: SoundManager is given raw pointers to them, and
  // members are destroyed in reverse order, so this way they outlive the engine that uses them.
  std::shared_ptr<platform::AudioClip> splash = Clip("splash");
  std::shared_ptr<platform::AudioClip> countDown = Clip("countdown");
  std::shared_ptr<platform::AudioClip> win = Clip("win");
  std::shared_ptr<platform::AudioClip> kick = Clip("kick");
  std::shared_ptr<platform::AudioClip> music = Clip("music", 30);
  platform::testing::Harness harness;

  // Filled anew each time the round scene is built, so after a reload they refer to the new
  // objects.
  platform::Ref<UIManager> hud;
  platform::Ref<EventsManager> hub;
  platform::Ref<platform::GameObject> startPanel, inGamePanel, deathPanel, winPanel, joystickPanel, adPanel,
      rankObject;
  platform::Ref<platform::Button> startBtn, restartBtn, continueBtn, namesButton;
  platform::Ref<platform::Text> botCountText, cashText, placeText, playerPlaceholderText;

  explicit HudScene(SceneDef def = {}, platform::testing::HarnessOptions options = {})
      : harness(std::move(options)) {
    harness.RegisterScene(0, [](platform::Engine& engine) { engine.CreateGameObject("Boot"); });
    // The builder captures this, so a HudScene must stay where it was constructed; a moved or
    // copied one would leave the harness pointing at the old object. def is copied because a later
    // load runs after the parameter is gone.
    harness.RegisterScene(kRoundScene, [this, def](platform::Engine& engine) { Build(engine, def); });
    harness.LoadScene(kRoundScene);
  }

  platform::Engine& Engine() { return harness.Engine(); }

  // A static box on the ground layer with its top at `top`.
  platform::GameObject& Ground(float top, platform::Vector3 centre = {},
                               platform::Vector3 size = {40, 1, 40}) {
    platform::GameObject& ground = Engine().CreateGameObject("Ground");
    ground.SetLayer(kGroundLayer);
    // The position is the middle of the box, so half the height is taken off: a top of 0 with the
    // default height of 1 gives -0.5. centre.y is ignored.
    ground.transform().SetPosition({centre.x, top - size.y / 2, centre.z});
    ground.AddComponent<platform::BoxCollider>().SetSize(size);
    return ground;
  }

  // A character like the arena's: a sphere body on its tag's layer, its feet point at the bottom of
  // the sphere, an animator on the root (the kick's strike reaches Controls there).
  Controls& Character(const CharacterDef& def) {
    platform::GameObject& root = Engine().CreateGameObject(def.tag);
    root.SetTag(def.tag);
    root.SetLayer(def.tag == "Player" ? kPlayerLayer : kBotLayer);
    root.transform().SetPositionAndRotation(def.position, platform::Quaternion::Euler(0, def.yaw, 0));
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    // This is the body's own gravity. def.gravity goes to Controls separately, so floating with a
    // gravity of 0 leaves the character hanging in the air.
    body.SetUseGravity(!def.floating);
    auto& shape = root.AddComponent<platform::SphereCollider>();
    shape.SetRadius(0.5f);
    // Raised by its radius, so the sphere's lowest point is the root's position: a character
    // placed at y 10 spans 10 to 11.
    shape.SetCenter({0, 0.5f, 0});
    root.AddComponent<platform::Animator>().SetController(CharacterAnimations());
    platform::GameObject& feet = Engine().CreateGameObject("Origin");
    // Passing false keeps the local position, so the feet sit at the root's own origin wherever
    // the root was placed.
    feet.transform().SetParent(&root.transform(), false);
    auto& controls = root.AddComponent<Controls>();
    controls.origin = feet.transform();
    controls.canMove = def.canMove;
    controls.speed = def.speed;
    controls.turnSpeed = def.turnSpeed;
    controls.jumpForce = def.jumpForce;
    controls.jumpCooldown = def.jumpCooldown;
    controls.gravity = def.gravity;
    controls.collisionRadius = def.collisionRadius;
    controls.groundLayer = platform::LayerMask::Of(kGroundLayer);
    controls.canKick = def.canKick;
    controls.kickRadius = def.kickRadius;
    controls.kickForce = def.kickForce;
    controls.kickSearchAngle = def.kickSearchAngle;
    controls.kickDelay = def.kickDelay;
    controls.kickCooldown = def.kickCooldown;
    // Holds both layers, so bots can be found by other bots as well as by the player; the kicker's
    // own layer is in it too.
    controls.participantsLayer = platform::LayerMask::Of(kPlayerLayer) | platform::LayerMask::Of(kBotLayer);
    return controls;
  }

  // A template of such a character, with a name tag (a NameUI over a label) when asked.
  platform::Prefab CharacterPrefab(CharacterDef def, bool nameTag = true);

  // Names of the effects alive now, in creation order.
  std::vector<std::string> Effects() {
    // Sees only objects that still exist, so an effect already destroyed is missing here, while
    // Played and Plays go by the harness's record of clips.
    std::vector<std::string> names;
    for (platform::GameObject* e : platform::FindGameObjectsWithTag("Effect")) names.push_back(e->name());
    return names;
  }
  // Clip names played so far, in order.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const platform::PlayedClip& p : harness.PlayedClips()) names.push_back(p.clip);
    return names;
  }
  int Plays(std::string_view clip) {
    int n = 0;
    for (const platform::PlayedClip& p : harness.PlayedClips()) n += p.clip == clip ? 1 : 0;
    return n;
  }

 private:
  void Build(platform::Engine& engine, const SceneDef& def) {
    hub = engine.CreateGameObject("EventsManager").AddComponent<EventsManager>();
    engine.CreateGameObject("GameManager").AddComponent<GameManager>();
    engine.CreateGameObject("ProfileManager").AddComponent<ProfileManager>();
    platform::GameObject& bank = engine.CreateGameObject("SoundManager");
    auto& sounds = bank.AddComponent<SoundManager>();
    sounds.sfxSource = bank.AddComponent<platform::AudioSource>();
    platform::GameObject& bgm = engine.CreateGameObject("Music");
    sounds.bgmSource = bgm.AddComponent<platform::AudioSource>();
    sounds.bgm = music.get();
    sounds.waterSplash_SFX = splash.get();
    sounds.countDown_SFX = countDown.get();
    sounds.win_SFX = win.get();
    sounds.kick_SFX = kick.get();
    auto& fx = engine.CreateGameObject("FXManager").AddComponent<FXManager>();
    fx.kickHitFX = Effect("KickHit");
    fx.cashFX = Effect("Cash");
    // Two templates under different names, so that Effects shows which of them was spawned.
    fx.splashFX = {Effect("Splash0"), Effect("Splash1")};
    if (def.hud) BuildHud(engine);
  }

  void BuildHud(platform::Engine& engine) {
    platform::Canvas& canvas = scenes::BuildScreenCanvas(engine);
    platform::Transform& root = canvas.transform();
    // Makes a child of the canvas with the given starting visibility. Hidden panels still take
    // children, which is how the buttons and labels below get into them.
    auto panel = [&](const char* name, bool shown) {
      platform::GameObject& object = scenes::UiFill(root, name).gameObject();
      object.SetActive(shown);
      return platform::Ref<platform::GameObject>(object);
    };
    auto button = [&](platform::Transform& parent, const char* name) {
      return platform::Ref<platform::Button>(
          scenes::UiButton(parent, name, {.label = name, .size = {300, 120}}));
    };
    auto label = [&](platform::Transform& parent, const char* name) {
      return platform::Ref<platform::Text>(scenes::UiText(parent, name, {.size = {300, 120}}));
    };
    startPanel = panel("StartPanel", true);
    inGamePanel = panel("InGamePanel", false);
    deathPanel = panel("DeathPanel", false);
    winPanel = panel("WinPanel", false);
    joystickPanel = panel("JoystickPanel", true);
    adPanel = panel("AdPanel", false);
    rankObject = panel("Rank", true);
    startBtn = button(startPanel->transform(), "Start");
    namesButton = button(startPanel->transform(), "Names");
    restartBtn = button(deathPanel->transform(), "Restart");
    continueBtn = button(winPanel->transform(), "Continue");
    botCountText = label(inGamePanel->transform(), "BotsLeft");
    cashText = label(startPanel->transform(), "Cash");
    // Hangs from the canvas itself, so hiding a panel does not hide it.
    placeText = label(root, "Place");
    playerPlaceholderText = label(startPanel->transform(), "NamePlaceholder");

    // The component exists before its references are set below, so anything it ran while being
    // added would find them unset.
    auto& manager = engine.CreateGameObject("UIManager").AddComponent<UIManager>();
    manager.startBtn = startBtn;
    manager.restartBtn = restartBtn;
    manager.continueBtn = continueBtn;
    manager.namesButton = namesButton;
    manager.joystickPanel = joystickPanel;
    manager.startPanel = startPanel;
    manager.inGamePanel = inGamePanel;
    manager.deathPanel = deathPanel;
    manager.winPanel = winPanel;
    manager.adPanel = adPanel;
    manager.rank = rankObject;
    manager.botCountText = botCountText;
    manager.cashText = cashText;
    manager.placeText = {placeText};
    manager.playerPlaceholderText = playerPlaceholderText;
    // The text itself, one name to a line, and not a path: two names, Ann and Bo.
    manager.namesFile = "Ann\nBo\n";
    hud = manager;
  }
};

// Returns a recipe, not a character: each spawn runs Character again with the copied def. The
// lambda captures this, so the prefab must not be used once the scene is gone.
inline platform::Prefab HudScene::CharacterPrefab(CharacterDef def, bool nameTag) {
  return {def.tag, [this, def, nameTag](platform::Engine& engine) -> platform::GameObject& {
            platform::GameObject& root = Character(def).gameObject();
            if (nameTag) {
              platform::GameObject& tag = engine.CreateGameObject("NameCanvas");
              tag.transform().SetParent(&root.transform(), false);
              // Two units up clears the body, whose sphere ends 1 above the root.
              tag.transform().SetLocalPosition({0, 2, 0});
              auto& label = engine.CreateGameObject("Label").AddComponent<platform::Text>();
              label.transform().SetParent(&tag.transform(), false);
              tag.AddComponent<NameUI>().nameText = label;
            }
            return root;
          }};
}

}  // namespace hud_test
