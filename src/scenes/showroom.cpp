#include "scenes/showroom.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "content/character_art.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/sprite_art.h"
#include "content/tile_art.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/arenas.h"
#include "scenes/scene_kit.h"
#include "scenery/turntable.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

constexpr std::array<const char*, 8> kPoses{"Idle", "Run", "Jump", "Fall", "Land", "Kick", "Dance", "Steal"};
constexpr float kPoseSeconds = 1.6f;
constexpr float kCameraPitch = 36;

struct EffectLook {
  const char* name;
  Color color;
  float speed;
  float size;
  float gravity;
  float lifetime;
  ParticleShapeType shape;
};

void Effect(Engine& engine, const EffectLook& look, Vector3 position) {
  GameObject& object = engine.CreateGameObject(look.name);
  object.transform().SetPosition(position);
  object.transform().SetEulerAngles({-90, 0, 0});  // cones fly upwards
  auto& particles = object.AddComponent<ParticleSystem>();
  particles.main.duration = 1.5f;
  particles.main.looping = true;
  particles.main.startLifetime = {look.lifetime * 0.7f, look.lifetime};
  particles.main.startSpeed = {look.speed * 0.6f, look.speed};
  particles.main.startSize = {look.size * 0.6f, look.size};
  particles.main.startColor = look.color;
  particles.main.gravityModifier = look.gravity;
  particles.emission.rateOverTime = 0;
  particles.emission.bursts = {{0.0f, 14}, {0.75f, 8}};
  particles.shape.type = look.shape;
  particles.shape.radius = 0.25f;
  particles.shape.angle = 35;
  particles.colorOverLifetime.enabled = true;
  particles.colorOverLifetime.start = Color::white();
  particles.colorOverLifetime.end = {1, 1, 1, 0};
  particles.sizeOverLifetime.enabled = true;
  particles.sizeOverLifetime.start = 1.0f;
  particles.sizeOverLifetime.end = 0.4f;
}

Text& UiText(Engine& engine, Transform& parent, const std::string& text, float size, Vector2 anchor,
             Vector2 position, Vector2 box, Color color = palette::White, float outline = 4) {
  Text& label = UiRect(engine, parent, text, anchor, position, box).gameObject().AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.outlineWidth = outline;
  return label;
}

// A name tag floating over a character's head, turned to face the showroom camera.
void NameTag(Engine& engine, GameObject& character, const std::string& name, float cameraPitch) {
  GameObject& tag = engine.CreateGameObject("Name tag");
  tag.transform().SetParent(&character.transform(), false);
  tag.transform().SetLocalPosition({0, 1.35f, 0});
  tag.transform().SetRotation(Quaternion::Euler(cameraPitch, 0, 0));
  tag.transform().SetLocalScale(Vector3::one() * 0.0042f);
  auto& rect = tag.AddComponent<RectTransform>();
  rect.SetSizeDelta({340, 72});
  tag.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  Image& back = UiImage(engine, tag.transform(), "Tag back", PanelSprite(engine), {0.5f, 0.5f}, {0, 0},
                        {340, 72}, ImageType::Sliced);
  back.color = palette::Hex(0x1A1A2E, 0.55f);
  UiText(engine, tag.transform(), name, 46, {0.5f, 0.5f}, {0, 2}, {334, 68}, palette::White, 2);
}

void BuildWidgets(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Showroom Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();

  Image& panel = UiImage(engine, canvas, "Panel", PanelSprite(engine), {0.5f, 1}, {0, -190}, {1000, 300},
                         ImageType::Sliced);
  Transform& top = panel.transform();
  UiText(engine, top, "Showroom", 96, {0.5f, 1}, {0, -70}, {900, 120}, palette::Ink, 0);
  const std::array<Constants::Ranks, 6> tiers{Constants::Ranks::Bronze,   Constants::Ranks::Silver,  Constants::Ranks::Gold,
                                      Constants::Ranks::Platinum, Constants::Ranks::Diamond, Constants::Ranks::Challenger};
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    UiImage(engine, top, "Trophy", TrophySprite(engine, tiers[i]), {0.5f, 0},
            {-375.0f + 150.0f * static_cast<float>(i), 85}, {130, 130});
  }

  UiImage(engine, canvas, "Coin icon", CoinIconSprite(engine), {0, 1}, {90, -400}, {96, 96});
  UiText(engine, canvas, "1250", 64, {0, 1}, {240, -400}, {220, 90});
  UiImage(engine, canvas, "Badge", BadgeSprite(engine), {1, 1}, {-90, -400}, {64, 64});
  for (int i = 0; i < 3; ++i) {
    UiImage(engine, canvas, "Dot", DotSprite(engine, i == 1), {0.5f, 1},
            {-60.0f + 60.0f * static_cast<float>(i), -400}, {40, 40});
  }

  Image& play = UiImage(engine, canvas, "Play", ButtonSprite(engine, ButtonStyle::Primary), {0.5f, 0},
                        {-120, 180}, {480, 150}, ImageType::Sliced);
  UiText(engine, play.transform(), "PLAY", 64, {0.5f, 0.5f}, {0, 6}, {440, 120});
  Image& shop = UiImage(engine, canvas, "Shop", ButtonSprite(engine, ButtonStyle::Secondary), {0.5f, 0},
                        {300, 180}, {240, 150}, ImageType::Sliced);
  UiText(engine, shop.transform(), "SHOP", 48, {0.5f, 0.5f}, {0, 6}, {220, 120});
  UiImage(engine, canvas, "Joystick base", JoystickBaseSprite(engine), {0, 0}, {170, 420}, {240, 240});
  UiImage(engine, canvas, "Joystick knob", JoystickKnobSprite(engine), {0, 0}, {200, 440}, {105, 105});
}

}  // namespace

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
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 12.5f, -15.5f});
  camera.transform().SetEulerAngles({kCameraPitch, 0, 0});
  camera.AddComponent<Camera>().fieldOfView = 60;

  // From above and in front, shining away from the camera, a little from the left.
  GameObject& sun = engine.CreateGameObject("Sun");
  sun.transform().SetEulerAngles({50, 25, 0});
  sun.AddComponent<Light>();

  // The island's top as a collider, so that characters' blob shadows find it the way they will in
  // the arenas; the hex tiles behind have none and fall back on their boxes.
  auto& ground = Prop(engine, "Island", IslandMesh(engine), IslandMaterials(engine), {0, 0, 0})
                     .AddComponent<BoxCollider>();
  ground.SetCenter({0, -0.5f, 0});
  ground.SetSize({14, 1, 14});
  Prop(engine, "Water", WaterPlaneMesh(engine), {WaterMaterial(engine, palette::Water)}, {0, -9, 10});

  // Every look in rows of six across the island, each a little further into its cycle than the last
  // so that every pose is on show at once.
  const auto controller = ShowroomController();
  const auto& looks = CharacterLooks();
  constexpr int kColumns = 6;
  const int count = static_cast<int>(looks.size()) + 1;
  for (int i = 0; i < count; ++i) {
    const int column = i % kColumns;
    const int row = i / kColumns;
    const Vector3 at{(static_cast<float>(column) - (kColumns - 1) * 0.5f) * 1.45f, 0,
                     2.6f - static_cast<float>(row) * 1.7f};
    GameObject& character = i < static_cast<int>(looks.size())
                                ? CreateCharacter(engine, looks[static_cast<std::size_t>(i)])
                                : CreateStickFigure(engine, palette::Ink);
    character.transform().SetPosition(at);
    character.transform().SetEulerAngles({0, 180, 0});  // facing the camera
    if (row == 0) {
      NameTag(engine, character,
              i < static_cast<int>(looks.size()) ? looks[static_cast<std::size_t>(i)].name : "Stick",
              kCameraPitch);
    }
    auto& animator = character.AddComponent<Animator>();
    animator.SetController(controller);
    animator.Play(kPoses[static_cast<std::size_t>(i) % kPoses.size()], 0.13f * static_cast<float>(i % 7));
  }

  // Props along the front edge, turning.
  const float propZ = 2.6f - 4 * 1.7f;
  Prop(engine, "Crown", CrownMesh(engine), CrownMaterials(engine), {-3.0f, 0.6f, propZ},
       Vector3::one() * 1.6f)
      .AddComponent<Turntable>();
  Prop(engine, "Coin", CoinMesh(engine), CoinMaterials(engine), {-1.0f, 0.9f, propZ}, Vector3::one() * 2.0f)
      .AddComponent<Turntable>()
      .degreesPerSecond = 120;
  Prop(engine, "Arrow", ArrowMesh(engine), {ArrowMaterial(engine)}, {1.0f, 0.6f, propZ})
      .AddComponent<Turntable>();
  Prop(engine, "Square tile", SquareTileMesh(engine, 1.4f, 0.4f), TileMaterials(engine, TileTheme::Ground),
       {3.0f, 0.4f, propZ});

  // A row of hex tiles in every theme behind the island, above their liquid.
  const std::array<TileTheme, 5> themes{TileTheme::Ground, TileTheme::Lava, TileTheme::Slime,
                                        TileTheme::Water, TileTheme::DarkWater};
  for (std::size_t i = 0; i < themes.size(); ++i) {
    const float x = (static_cast<float>(i) - 2.0f) * 2.2f;
    Prop(engine, "Hex tile", HexTileMesh(engine), TileMaterials(engine, themes[i]), {x, 0.3f, 6.2f});
  }

  const std::array<EffectLook, 4> effects{{
      {"Puff", palette::White, 2.0f, 0.5f, -0.1f, 0.9f, ParticleShapeType::Sphere},
      {"Stars", palette::Yellow, 4.0f, 0.3f, 0.6f, 1.2f, ParticleShapeType::Cone},
      {"Confetti", palette::Pink, 5.0f, 0.25f, 0.8f, 1.4f, ParticleShapeType::Cone},
      {"Splash", palette::Water, 4.5f, 0.35f, 1.2f, 1.0f, ParticleShapeType::Cone},
  }};
  for (std::size_t i = 0; i < effects.size(); ++i) {
    Effect(engine, effects[i], {(static_cast<float>(i) - 1.5f) * 2.6f, 1.5f, 9.0f});
  }

  BuildWidgets(engine);
}

}  // namespace scenes
