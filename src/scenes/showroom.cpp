/*
 * Builds one scene that lays out characters, props, tiles, particle effects and interface widgets
 * for viewing. BuildShowroom is the entry: it sets up services, camera and light, then fills the
 * island from back to front, puts tiles and effects behind it, and finally lays the widgets over
 * the picture on their own canvas. The characters share one animator controller, whose ring of
 * poses is driven by the same pose list that picks their starting states. Positions are worked out
 * from the loop index, so the rows, props and name tags depend on each other's spacing.
 */
#include "scenes/showroom.h"

#include <array>
#include <cmath>
#include <string>

#include "content/character_art.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/skin_art.h"
#include "content/sprite_art.h"
#include "content/tile_art.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenery/turntable.h"
#include "scenes/arenas.h"
#include "scenes/scene_kit.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// The order matters: it is the order of the ring in ShowroomController, and BuildShowroom indexes
// the same list to choose starting poses, so a name added here reaches both.
constexpr std::array<const char*, 8> kPoses{"Idle", "Run", "Jump", "Fall", "Land", "Kick", "Dance", "Steal"};
constexpr float kPoseSeconds = 1.6f;
// Shared by the camera and the name tags, which stay square to the view only while both use the
// same pitch.
constexpr float kCameraPitch = 36;

// A looping effect on show: bursts fly up from a small cone every cycle.
struct ShowEffect {
  const char* name;
  Color color;
  // Speed, size and lifetime are upper limits; Effect derives the lower ends from them.
  float speed;
  float size;
  float gravity;
  float lifetime;
  // Entries that leave this out spray from a cone; Puff overrides it with a sphere.
  ParticleShapeType shape = ParticleShapeType::Cone;
};

// Turns one look into a looping particle object. Each particle draws from a range below the look's
// figures, so Puff with its lifetime of 0.9 gives particles living 0.63 to 0.9 seconds. The second
// burst falls at 0.75, half of the 1.5 second cycle, so bursts follow one another at an even beat,
// a large one and then a small one.
void Effect(Engine& engine, const ShowEffect& look, Vector3 position) {
  GameObject& object = engine.CreateGameObject(look.name);
  object.transform().SetPosition(position);
  object.transform().SetEulerAngles({-90, 0, 0});  // cones fly upwards
  AddParticles(object, {.color = look.color,
                        .lifetime = {look.lifetime * 0.7f, look.lifetime},
                        .speed = {look.speed * 0.6f, look.speed},
                        .size = {look.size * 0.6f, look.size},
                        .gravity = look.gravity,
                        .shape = look.shape,
                        .radius = 0.25f,
                        .angle = 35,
                        .sizeEnd = 0.4f,
                        .duration = 1.5f,
                        .looping = true,
                        .bursts = {{0.0f, 14}, {0.75f, 8}}});
}

// A name tag floating over a character's head, turned to face the showroom camera. Its 60-unit
// letters at 0.0085 world units each are about 0.51 tall, some 40 units on the reference canvas
// from the showroom camera in a portrait window; a tag is about 4.2 wide, three characters'
// spacing, so neighbouring tags stand at three heights and never overlap.
void NameTag(Engine& engine, GameObject& character, const std::string& name, float cameraPitch,
             float height) {
  GameObject& tag = engine.CreateGameObject("Name tag");
  tag.transform().SetParent(&character.transform(), false);
  tag.transform().SetLocalPosition({0, height, 0});
  // This sets the world rotation, after parenting, because the character is turned 180 degrees to
  // face the camera and a tag that merely inherited that would show its back. For the same reason
  // the character must have its final rotation before the tag is made; turning it later would turn
  // the tag too.
  tag.transform().SetRotation(Quaternion::Euler(cameraPitch, 0, 0));
  tag.transform().SetLocalScale(Vector3::one() * 0.0085f);
  tag.AddComponent<RectTransform>().SetSizeDelta({500, 80});
  tag.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  UiImage(tag.transform(), "Tag back",
          {.sprite = PanelSprite(engine),
           .size = {500, 80},
           .type = ImageType::Sliced,
           .color = palette::Hex(0x1A1A2E, 0.55f)});
  UiText(tag.transform(), name,
         {.text = name, .pos = {0, 2}, .size = {490, 76}, .style = {.size = 60, .outline = 3}});
}

// Lays out sample widgets on a screen canvas of their own. They are there to be looked at: no
// click handlers are attached to the buttons, and the joystick is two plain images.
void BuildWidgets(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Showroom Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();

  Image& panel = UiImage(canvas, "Panel",
                         {.sprite = PanelSprite(engine),
                          .anchor = {0.5f, 1},
                          .pos = {0, -190},
                          .size = {1000, 300},
                          .type = ImageType::Sliced});
  Transform& top = panel.transform();
  UiText(top, "Showroom",
         {.text = "Showroom",
          .anchor = {0.5f, 1},
          .pos = {0, -70},
          .size = {900, 120},
          .style = {.size = 96, .color = palette::Ink, .outline = 0}});
  const std::array<Constants::Ranks, 6> tiers{Constants::Ranks::Bronze,  Constants::Ranks::Silver,
                                              Constants::Ranks::Gold,    Constants::Ranks::Platinum,
                                              Constants::Ranks::Diamond, Constants::Ranks::Challenger};
  // Six trophies at a spacing of 150 run from -375 to 375, which centres the row on the panel.
  // Another tier would need a new starting offset to stay centred.
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    UiImage(top, "Trophy",
            {.sprite = TrophySprite(engine, tiers[i]),
             .anchor = {0.5f, 0},
             .pos = {-375.0f + 150.0f * static_cast<float>(i), 85},
             .size = {130, 130}});
  }

  UiImage(canvas, "Coin icon",
          {.sprite = CoinIconSprite(engine), .anchor = {0, 1}, .pos = {90, -400}, .size = {96, 96}});
  UiText(canvas, "1250",
         {.text = "1250", .anchor = {0, 1}, .pos = {240, -400}, .size = {220, 90}, .style = {.size = 64}});
  UiImage(canvas, "Badge",
          {.sprite = BadgeSprite(engine), .anchor = {1, 1}, .pos = {-90, -400}, .size = {64, 64}});
  for (int i = 0; i < 3; ++i) {
    // Only the middle dot, i == 1, asks for the other state of the sprite, so both states are on
    // view together.
    UiImage(canvas, "Dot",
            {.sprite = DotSprite(engine, i == 1),
             .anchor = {0.5f, 1},
             .pos = {-60.0f + 60.0f * static_cast<float>(i), -400},
             .size = {40, 40}});
  }

  Image& play = UiImage(canvas, "Play",
                        {.sprite = ButtonSprite(engine, ButtonStyle::Primary),
                         .anchor = {0.5f, 0},
                         .pos = {-120, 180},
                         .size = {480, 150},
                         .type = ImageType::Sliced});
  UiText(play.transform(), "PLAY",
         {.text = "PLAY", .pos = {0, 6}, .size = {440, 120}, .style = {.size = 64}});
  Image& shop = UiImage(canvas, "Shop",
                        {.sprite = ButtonSprite(engine, ButtonStyle::Secondary),
                         .anchor = {0.5f, 0},
                         .pos = {300, 180},
                         .size = {240, 150},
                         .type = ImageType::Sliced});
  UiText(shop.transform(), "SHOP",
         {.text = "SHOP", .pos = {0, 6}, .size = {220, 120}, .style = {.size = 48}});
  UiImage(canvas, "Joystick base",
          {.sprite = JoystickBaseSprite(engine), .anchor = {0, 0}, .pos = {170, 420}, .size = {240, 240}});
  // The knob is set 30 right of and 20 above the base's position, so the stick appears pushed and
  // not at rest.
  UiImage(canvas, "Joystick knob",
          {.sprite = JoystickKnobSprite(engine), .anchor = {0, 0}, .pos = {200, 440}, .size = {105, 105}});
}

}  // namespace

// Makes a looping state for each pose, then links each state to the next. The states come first,
// so both ends of a transition exist when it is added. The modulo closes the ring: after Steal at
// index 7, (7 + 1) % 8 leads back to Idle. A transition starts after one full pass of its pose and
// blends over 0.2.
std::shared_ptr<const AnimatorController> ShowroomController() {
  AnimatorControllerBuilder builder("showroom");
  for (const char* pose : kPoses) builder.State(pose, kPoseSeconds, true);
  for (std::size_t i = 0; i < kPoses.size(); ++i) {
    builder.Transition(kPoses[i], kPoses[(i + 1) % kPoses.size()]).ExitTime(1.0f).Duration(0.2f);
  }
  return builder.Build();
}

void BuildShowroom(Engine& engine) {
  BuildPersistentServices(engine);

  GameObject& camera = engine.CreateGameObject("Main Camera");
  // From a height of 12.5 and a pitch of 36 degrees, the centre of the view meets the ground about
  // 17.2 further on, near z = 1.7, which is between the first two rows of characters.
  camera.transform().SetPosition({0, 12.5f, -15.5f});
  camera.transform().SetEulerAngles({kCameraPitch, 0, 0});
  AddMainCamera(camera, 60);

  // From above and in front, shining away from the camera, a little from the left.
  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, 25, 0});
  sun.AddComponent<Light>();

  // The island's top as a collider, so that characters' blob shadows find it the way they will in
  // the arenas; the hex tiles behind have none and fall back on their boxes.
  auto& ground = Prop(engine, "Island", {.mesh = IslandMesh(engine), .materials = IslandMaterials(engine)})
                     .AddComponent<BoxCollider>();
  // The box is 1 high and centred half a unit down, so its top lies at y = 0, the height at which
  // the characters are placed.
  ground.SetCenter({0, -0.5f, 0});
  ground.SetSize({14, 1, 14});
  Prop(engine, "Water",
       {.mesh = WaterPlaneMesh(engine),
        .materials = {WaterMaterial(engine, palette::Water)},
        .position = {0, -9, 10}});

  // Every skin look in rows of six across the island, each a little further into its cycle than
  // the last so that every pose is on show at once; the stick colours as the stick figures wear them.
  const auto controller = ShowroomController();
  const auto& looks = SkinLooks();
  constexpr int kColumns = 6;
  const int count = static_cast<int>(looks.size());
  // The loop index doubles as the look's index in the catalogue, which CreateSkinnedCharacter
  // takes to find its skin; skipping or reordering entries here must keep that index intact.
  for (int i = 0; i < count; ++i) {
    const int column = i % kColumns;
    const int row = i / kColumns;
    // Columns are centred on x = 0, running from -3.625 to 3.625. Row 0 is the farthest from the
    // camera at z = 2.6, and each further row comes 1.7 nearer.
    const Vector3 at{(static_cast<float>(column) - (kColumns - 1) * 0.5f) * 1.45f, 0,
                     2.6f - static_cast<float>(row) * 1.7f};
    const SkinLook& look = looks[static_cast<std::size_t>(i)];
    // Bean looks are skinned from the catalogue, while the other looks are stick figures that need
    // just the body colour.
    GameObject& character = look.figure == SkinFigure::Bean
                                ? CreateSkinnedCharacter(engine, i, SkinSlots::SkinFirst)
                                : CreateStickFigure(engine, look.body);
    character.transform().SetPosition(at);
    character.transform().SetEulerAngles({0, 180, 0});  // facing the camera
    // Only the back row is named. Heights cycle through 1.5, 2.25 and 3.0, and a tag is 80 *
    // 0.0085 = 0.68 tall, so neighbours clear each other. Tags at the same height are three
    // columns or 4.35 apart, just more than their width of 4.25.
    if (row == 0) {
      NameTag(engine, character, look.meshName, kCameraPitch, 1.5f + 0.75f * static_cast<float>(column % 3));
    }
    auto& animator = character.AddComponent<Animator>();
    // The controller goes in before Play, since the pose names are its states. Start offsets
    // repeat every seven characters and poses every eight, so look 8 shares Idle with look 0 but
    // starts at 0.13 instead of 0.
    animator.SetController(controller);
    animator.Play(kPoses[static_cast<std::size_t>(i) % kPoses.size()], 0.13f * static_cast<float>(i % 7));
  }

  // Props along the front edge, turning.
  const float propZ = 2.6f - 4 * 1.7f;
  Prop(engine, "Crown",
       {.mesh = CrownMesh(engine),
        .materials = CrownMaterials(engine),
        .position = {-3.0f, 0.6f, propZ},
        .scale = Vector3::one() * 1.6f})
      .AddComponent<Turntable>();
  Prop(engine, "Coin",
       {.mesh = CoinMesh(engine),
        .materials = CoinMaterials(engine),
        .position = {-1.0f, 0.9f, propZ},
        .scale = Vector3::one() * 2.0f})
      .AddComponent<Turntable>()
      .degreesPerSecond = 120;
  Prop(engine, "Arrow",
       {.mesh = ArrowMesh(engine), .materials = {ArrowMaterial(engine)}, .position = {1.0f, 0.6f, propZ}})
      .AddComponent<Turntable>();
  Prop(engine, "Square tile",
       {.mesh = SquareTileMesh(engine, 1.4f, 0.4f),
        .materials = TileMaterials(engine, TileTheme::Ground),
        .position = {3.0f, 0.4f, propZ}});

  // A row of hex tiles in every theme behind the island, above their liquid.
  const std::array<TileTheme, 5> themes{TileTheme::Ground, TileTheme::Lava, TileTheme::Slime,
                                        TileTheme::Water, TileTheme::DarkWater};
  for (std::size_t i = 0; i < themes.size(); ++i) {
    // Subtracting 2 centres five tiles, from x = -4.4 to 4.4; with a different number of themes
    // that figure must change too.
    const float x = (static_cast<float>(i) - 2.0f) * 2.2f;
    Prop(engine, "Hex tile",
         {.mesh = HexTileMesh(engine),
          .materials = TileMaterials(engine, themes[i]),
          .position = {x, 0.3f, 6.2f}});
  }

  // Puff has slightly negative gravity, so it drifts upwards, while the other three fall back at
  // different rates.
  const std::array<ShowEffect, 4> effects{{
      {.name = "Puff",
       .color = palette::White,
       .speed = 2.0f,
       .size = 0.5f,
       .gravity = -0.1f,
       .lifetime = 0.9f,
       .shape = ParticleShapeType::Sphere},
      {.name = "Stars",
       .color = palette::Yellow,
       .speed = 4.0f,
       .size = 0.3f,
       .gravity = 0.6f,
       .lifetime = 1.2f},
      {.name = "Confetti",
       .color = palette::Pink,
       .speed = 5.0f,
       .size = 0.25f,
       .gravity = 0.8f,
       .lifetime = 1.4f},
      {.name = "Splash",
       .color = palette::Water,
       .speed = 4.5f,
       .size = 0.35f,
       .gravity = 1.2f,
       .lifetime = 1.0f},
  }};
  for (std::size_t i = 0; i < effects.size(); ++i) {
    // The four effects stand at x = -3.9, -1.3, 1.3 and 3.9, behind the hex tiles, which are at z
    // = 6.2.
    Effect(engine, effects[i], {(static_cast<float>(i) - 1.5f) * 2.6f, 1.5f, 9.0f});
  }

  BuildWidgets(engine);
}

}  // namespace scenes
