#include "scenes/name_tag.h"

#include <memory>

#include <fmt/format.h>
#include <vector>

#include "characters/name.h"
#include "platform/core/engine.h"
#include "content/cue_palette.h"
#include "content/materials.h"
#include "platform/core/content_cache.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/accessibility.h"

using namespace platform;
using namespace content;

namespace scenes {

namespace {

// Heights inside the tag, above its root: the root sits about at the top of the head (a bot's
// controller lowers it there), so the arrow's tip hovers just over the head and the label above.
constexpr float kArrowTipHeight = 0.2f;
constexpr float kArrowLength = 0.45f;
// The centre of the label's sheet; its lower edge clears the arrow's tail.
constexpr float kLabelHeight = 1.2f;
// The template's own place on the character: above the capsule's centre, at the head.
constexpr float kTagHeight = 0.6f;

// 480 x 84 canvas units at 0.012 world units each: a sheet about 5.8 wide and 1 tall, whose 64-unit
// letters (0.77 tall) stand about 40 units high on the reference canvas from the game camera in a
// portrait window (about 52 reference units to a world unit there) and fit a dozen letters on a
// line. Longer names wrap upwards, since the text stands on the sheet's lower edge, so they never
// run into the arrow.
constexpr Vector2 kLabelSize{480.0f, 84.0f};
constexpr float kLabelScale = 0.012f;
constexpr float kFontSize = 64.0f;
constexpr float kOutlineWidth = 5.0f;

// The generated arrow points along +Z lying flat; the tag needs it upright facing the camera and
// pointing down, with its tip at kArrowTipHeight. Its renderer sits on the tag object itself,
// where Name switches it, so the turn, size and lift are baked into a copy of the mesh.
std::shared_ptr<Mesh> DownArrowMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Name Tag Arrow", [&engine] {
    const std::shared_ptr<Mesh> source = ArrowMesh(engine);
    const Quaternion down = Quaternion::Euler(90, 0, 0);               // +Z onto -Y, the flat faces onto +-Z
    const float scale = kArrowLength;                                  // the source arrow is 1 long
    const Vector3 shift{0, kArrowTipHeight + 0.5f * kArrowLength, 0};  // source tip at z = 0.5
    std::vector<Vector3> vertices;
    vertices.reserve(source->vertices().size());
    for (const Vector3& v : source->vertices()) vertices.push_back(down * (v * scale) + shift);
    std::vector<Vector3> normals;
    normals.reserve(source->normals().size());
    for (const Vector3& n : source->normals()) normals.push_back(down * n);

    auto mesh = std::make_shared<Mesh>("Name Tag Arrow");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(source->colors());
    mesh->SetUV(source->uv());
    mesh->SetSubMeshCount(source->subMeshCount());
    for (int s = 0; s < source->subMeshCount(); ++s) mesh->SetTriangles(source->GetTriangles(s), s);
    mesh->RecalculateBounds();
    return mesh;
  });
}

GameObject& BuildNameTag(Engine& engine) {
  GameObject& root = engine.CreateGameObject("Name");
  root.SetTag("Name");
  root.transform().SetLocalPosition({0, kTagHeight, 0});

  root.AddComponent<MeshFilter>().SetSharedMesh(DownArrowMesh(engine));
  auto& arrow = root.AddComponent<MeshRenderer>();
  arrow.SetSharedMaterial(ArrowMaterial(engine));
  arrow.castShadows = false;
  arrow.receiveShadows = false;

  GameObject& sheet = engine.CreateGameObject("Name Canvas");
  sheet.transform().SetParent(&root.transform(), false);
  sheet.transform().SetLocalPosition({0, kLabelHeight, 0});
  sheet.transform().SetLocalScale(Vector3::one() * kLabelScale);
  sheet.AddComponent<RectTransform>().SetSizeDelta(kLabelSize);
  sheet.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;

  GameObject& labelObject = engine.CreateGameObject("Name Text");
  labelObject.transform().SetParent(&sheet.transform(), false);
  labelObject.AddComponent<RectTransform>().Stretch();
  auto& label = labelObject.AddComponent<Text>();
  label.text = "Player";
  // Tags are made during the round, after the scene has scaled its labels.
  label.fontSize = kFontSize * ActiveTextScale();
  label.minFontSize = kFontSize;
  label.alignment = TextAnchor::LowerCenter;
  label.color = palette::White;
  label.outlineColor = palette::Ink;
  label.outlineWidth = kOutlineWidth;

  auto& name = root.AddComponent<Name>();
  name.nameText = label;
  name.blueColor = TagBlue();
  name.pinkColor = TagPink();
  // The palette is part of the names: the engine shares materials by name.
  const char* set = ActivePalette() == PaletteChoice::ColourBlind ? " CB" : "";
  name.blueArrowMaterial =
      SharedMaterial(engine, fmt::format("Name Arrow Blue{}", set), name.blueColor, ShaderKind::Unlit);
  name.pinkArrowMaterial =
      SharedMaterial(engine, fmt::format("Name Arrow Pink{}", set), name.pinkColor, ShaderKind::Unlit);
  return root;
}

}  // namespace

Prefab NameTagPrefab() {
  return {"Name", [](Engine& engine) -> GameObject& { return BuildNameTag(engine); }};
}

}  // namespace scenes
