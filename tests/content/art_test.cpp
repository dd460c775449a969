// The generated art: every mesh is well formed and the size it says, hexagon tiles face outwards
// and match their hull, characters stand a unit tall with a face, looks come from the palette,
// content is shared per engine, and the sprites have clean edges and the interface colours.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "platform/core/game_object.h"
#include "content/character_art.h"
#include "content/skin_art.h"
#include "content/palette.h"
#include "content/prop_art.h"
#include "content/sprite_art.h"
#include "content/tile_art.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/testing/harness.h"

// Everything of this file lives in a namespace of its own: test programs are built as unity
// sources, and one file's helpers must never stand in for another's.
namespace ZUMBLY_TEST_UNIT {

using namespace platform;
using namespace content;
using platform::testing::Harness;

namespace {

// One row of the table that EveryMeshIsWellFormed walks. The mesh is not stored here but built
// when make is called, inside the trace scope carrying the row's name.
struct MeshCase {
  // Only the pointer is kept, so the text must be null-terminated and must outlive the row.
  const char* name;
  // A std::function rather than a plain function pointer, because the part and skin rows capture
  // which kind, look or order to build.
  std::function<std::shared_ptr<Mesh>()> make;
  int subMeshes;
  bool flat;  // one normal per face; the water grid shares its vertices instead
};

// The fixed shapes come first, then one row per listed part, then two rows per skin look. Nothing
// is built yet; the list holds only recipes and what to expect of them.
std::vector<MeshCase> AllMeshes() {
  std::vector<MeshCase> cases{
      {"hex tile", [] { return BuildHexPrism(1.0f, 0.5f); }, 2, true},
      {"square tile", [] { return BuildSquareTile(2.0f, 0.4f); }, 2, true},
      {"island", [] { return BuildIsland(8.0f, 5.0f, 7); }, 2, true},
      {"bean", [] { return BuildCharacterMesh(); }, 3, true},
      {"stick figure", [] { return BuildStickFigureMesh(); }, 1, true},
      {"crown", [] { return BuildCrown(); }, 2, true},
      {"arrow", [] { return BuildArrow(); }, 1, true},
      {"coin", [] { return BuildCoin(); }, 2, true},
      {"water", [] { return BuildWaterPlane(10.0f, 5); }, 1, false},
  };
  // The kinds are written out by hand, so a new PartKind is tested only once it is added here.
  // PartKind::None is left out because it stands for a look without a part.
  for (PartKind kind : {PartKind::Cap, PartKind::PartyHat, PartKind::TopHat, PartKind::HairTuft, PartKind::Mask,
                        PartKind::Headband, PartKind::BunnyEars, PartKind::Sprout, PartKind::Bow, PartKind::Bandana,
                        PartKind::CatEars, PartKind::Stitches, PartKind::Horns, PartKind::VikingHelmet,
                        PartKind::Antennae, PartKind::Crown}) {
    // kind is captured by value: make runs long after this loop variable is gone.
    cases.push_back({PartName(kind).data(), [kind] { return BuildPartMesh(kind, palette::Pink); }, 1, true});
  }
  // Every skin look in both sub-mesh orders, with its parts merged in.
  for (const SkinLook& look : SkinLooks()) {
    for (SkinSlots order : {SkinSlots::SkinFirst, SkinSlots::TrimFirst}) {
      // look is held by reference and c_str() points into it, so both rely on SkinLooks() handing
      // out a table that outlives the cases. order is a loop variable and has to be copied.
      cases.push_back({look.meshName.c_str(), [&look, order] { return BuildSkinMesh(look, order); }, 3, true});
    }
  }
  return cases;
}

// Cross product of two edges of the triangle whose three indices start at t[i]. It is left
// unnormalised: its direction follows the winding and its length is twice the area, so a right
// triangle with legs of 1 gives length 1. The indices are used unchecked, so callers must know
// that they are in range.
Vector3 FaceNormal(const Mesh& mesh, const std::vector<int>& t, std::size_t i) {
  const auto& v = mesh.vertices();
  const Vector3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                c = v[static_cast<std::size_t>(t[i + 2])];
  return Vector3::Cross(b - a, c - a);
}

TEST(GeneratedArtTest, EveryMeshIsWellFormed) {
  for (const MeshCase& c : AllMeshes()) {
    SCOPED_TRACE(c.name);
    const auto mesh = c.make();
    const std::size_t n = mesh->vertices().size();
    ASSERT_GT(n, 0u);
    // Normals, colours and uv are parallel to the vertices: one triangle index reads all four
    // arrays, so a shorter one would be read past its end.
    EXPECT_EQ(mesh->normals().size(), n);
    EXPECT_EQ(mesh->colors().size(), n);
    EXPECT_EQ(mesh->uv().size(), n);
    EXPECT_EQ(mesh->subMeshCount(), c.subMeshes);
    for (const Vector3& normal : mesh->normals()) ASSERT_NEAR(normal.magnitude(), 1.0f, 1e-4f);
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const auto& t = mesh->GetTriangles(s);
      // An empty list would skip the loop below and pass without checking anything.
      EXPECT_FALSE(t.empty()) << "sub-mesh " << s;
      // Compared as i + 2 < size because size() - 2 would wrap round to a huge number for an empty
      // unsigned size.
      for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // Must come before FaceNormal, which indexes the vertices directly. A negative index turns
        // into a huge unsigned value in the cast, so this one comparison catches both ends.
        for (std::size_t k = 0; k < 3; ++k) ASSERT_LT(static_cast<std::size_t>(t[i + k]), n);
        const Vector3 face = FaceNormal(*mesh, t, i);
        // Also guards the normalized() call below, which has no direction to return for a triangle
        // without area.
        ASSERT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
        // Normals agree with the winding, so back-face culling keeps the lit side.
        for (std::size_t k = 0; k < 3; ++k) {
          const float agree = Vector3::Dot(face.normalized(), mesh->normals()[static_cast<std::size_t>(t[i + k])]);
          // Flat meshes must match the face almost exactly: a dot product of 0.999 is an angle of
          // about 2.6 degrees. The water shares vertices between faces, so its normals need only
          // lie on the same side as the face, less than 90 degrees away.
          ASSERT_GT(agree, c.flat ? 0.999f : 0.0f) << "triangle " << i / 3;
        }
      }
    }
    // Clamping a vertex to the box leaves it where it was if it is inside. With max.x = 1, a
    // vertex at x = 1.2 is moved by 0.2 and fails. This shows that the box is big enough, not that
    // it is tight; the size test below compares exact corners.
    const Bounds& b = mesh->bounds();
    for (const Vector3& v : mesh->vertices()) {
      ASSERT_LT(Vector3::Distance(Vector3::Max(Vector3::Min(v, b.max()), b.min()), v), 1e-5f) << v;
    }
  }
}

TEST(GeneratedArtTest, MeshesAreTheSizeTheyAreAskedFor) {
  // A hexagon of radius r has corners at x = -r and r, but its flat sides are only r * sqrt(3) / 2
  // from the middle along z: 0.866 for r = 1 and about 2.165 for r = 2.5.
  const float root3 = std::sqrt(3.0f);
  const struct {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 min, max;
    // Largest allowed distance between the expected and actual box corner, over all three axes
    // together. The coin is given 0.01 where the other shapes get 1e-4.
    float tolerance;
  } cases[] = {
      {"hex r1", BuildHexPrism(1.0f, 0.5f), {-1, -0.5f, -root3 / 2}, {1, 0, root3 / 2}, 1e-4f},
      {"hex r2.5", BuildHexPrism(2.5f, 1.2f), {-2.5f, -1.2f, -2.5f * root3 / 2}, {2.5f, 0, 2.5f * root3 / 2}, 1e-4f},
      {"square", BuildSquareTile(3.0f, 0.4f), {-1.5f, -0.4f, -1.5f}, {1.5f, 0, 1.5f}, 1e-4f},
      {"coin", BuildCoin(), {-0.25f, -0.25f, -0.042f}, {0.25f, 0.25f, 0.042f}, 0.01f},
      {"water", BuildWaterPlane(10.0f, 5), {-5, 0, -5}, {5, 0, 5}, 1e-4f},
      {"arrow", BuildArrow(), {-0.25f, -0.075f, -0.5f}, {0.25f, 0.075f, 0.5f}, 1e-4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(Vector3::Distance(c.mesh->bounds().min(), c.min), c.tolerance) << c.mesh->bounds();
    EXPECT_LT(Vector3::Distance(c.mesh->bounds().max(), c.max), c.tolerance) << c.mesh->bounds();
  }
  for (const auto& figure : {BuildCharacterMesh(), BuildStickFigureMesh()}) {
    SCOPED_TRACE(figure->name());
    const Bounds b = figure->bounds();
    EXPECT_NEAR(b.min().y, 0.0f, 0.005f) << "stands on y = 0";
    EXPECT_NEAR(b.max().y, kCharacterHeight, 0.04f);
    EXPECT_LT(b.size().x, 1.05f);
  }
  // The top and bottom are exact, but the width may stray by 8 percent of the 16 unit diameter, so
  // anything from 14.72 to 17.28 passes.
  const Bounds island = BuildIsland(8.0f, 5.0f, 3)->bounds();
  EXPECT_NEAR(island.max().y, 0.0f, 1e-4f);
  EXPECT_NEAR(island.min().y, -5.0f, 1e-4f);
  EXPECT_NEAR(island.size().x, 16.0f, 16.0f * 0.08f);
}

TEST(GeneratedArtTest, HexPrismFacesOutwardsAndMatchesItsHull) {
  const float r = 1.5f, h = 0.6f;
  const auto mesh = BuildHexPrism(r, h);
  // The prism hangs down from y = 0 to y = -h, so its middle is at y = -0.3 for h = 0.6.
  const Vector3 centre{0, -h / 2, 0};
  for (int s = 0; s < 2; ++s) {
    const auto& t = mesh->GetTriangles(s);
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const auto& v = mesh->vertices();
      const Vector3 mid = (v[static_cast<std::size_t>(t[i])] + v[static_cast<std::size_t>(t[i + 1])] +
                           v[static_cast<std::size_t>(t[i + 2])]) / 3.0f;
      // A prism is convex, so the way from its centre to the middle of a face must run along that
      // face's outward normal. A triangle wound the wrong way flips the sign.
      ASSERT_GT(Vector3::Dot(FaceNormal(*mesh, t, i), mid - centre), 0.0f) << "sub-mesh " << s;
      if (s == kTileTopSubMesh) {
        ASSERT_EQ(mesh->normals()[static_cast<std::size_t>(t[i])], Vector3::up());
      }
    }
  }
  const auto hull = HexPrismHullPoints(r, h);
  // Six corners, each at the top and at the bottom.
  ASSERT_EQ(hull.size(), 12u);
  for (const Vector3& p : hull) {
    // Each hull point must be a real mesh corner. With the plane checks below, this keeps the hull
    // from being either larger or smaller than the drawn tile.
    const bool inMesh = std::any_of(mesh->vertices().begin(), mesh->vertices().end(),
                                    [&](const Vector3& v) { return Vector3::Distance(v, p) < 1e-5f; });
    EXPECT_TRUE(inMesh) << p;
  }
  // Every vertex lies inside the hull: within each of the six side planes and the two caps.
  for (const Vector3& v : mesh->vertices()) {
    ASSERT_GE(v.y, -h - 1e-5f);
    ASSERT_LE(v.y, 1e-5f);
    for (int k = 0; k < 6; ++k) {
      // The side planes face 30, 90, 150, 210, 270 and 330 degrees, halfway between the corners.
      const float a = (30.0f + 60.0f * static_cast<float>(k)) * Mathf::Deg2Rad;
      // The left side is how far the vertex reaches along the plane's normal. For r = 1.5 the
      // limit is 1.299, and the corner at x = 1.5 reaches 1.5 * cos(30) = 1.299 as well. Corners
      // lie exactly on their planes, hence the tolerance.
      ASSERT_LE(v.x * std::cos(a) + v.z * std::sin(a), r * std::sqrt(3.0f) / 2 + 1e-4f);
    }
  }
}

TEST(GeneratedArtTest, TileThemesHaveALighterTopAndDarkerOutline) {
  Harness harness;
  // Sum of three channels, from 0 to 3, so the margin of 0.3 asked for below means 0.1 per channel
  // on average. Alpha is not counted.
  auto brightness = [](Color c) { return c.r + c.g + c.b; };
  for (TileTheme theme : {TileTheme::Ground, TileTheme::Lava, TileTheme::Slime, TileTheme::Water, TileTheme::DarkWater}) {
    const auto materials = TileMaterials(harness.Engine(), theme);
    // Stops the test here, since the next line reads both entries.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_GT(brightness(materials[0]->color()), brightness(materials[1]->color()) + 0.3f) << static_cast<int>(theme);
  }
  EXPECT_EQ(ColorsFor(TileTheme::Lava).liquid, palette::Lava);
  EXPECT_EQ(ColorsFor(TileTheme::DarkWater).liquid, palette::DarkWater);
  const auto island = IslandMaterials(harness.Engine());
  EXPECT_EQ(island[0]->color(), palette::Grass);
  EXPECT_EQ(island[1]->color(), palette::Rock);
  EXPECT_EQ(CoinMaterials(harness.Engine())[0]->color(), palette::CoinGold);
  EXPECT_EQ(CoinMaterials(harness.Engine())[1]->color(), palette::CoinRim);
}

TEST(GeneratedArtTest, TheBeanHasEyesLookingForwardAndEveryBoneMovesSomething) {
  const auto mesh = BuildCharacterMesh();
  const auto rig = BuildCharacterRig();
  std::set<int> used(mesh->boneIndices().begin(), mesh->boneIndices().end());
  // Taken with the next check, this leaves no gap: with n bones, n different non-negative indices
  // all below n can only be 0 to n - 1, so each bone has at least one vertex.
  EXPECT_EQ(used.size(), static_cast<std::size_t>(rig->boneCount()));
  EXPECT_LT(*used.rbegin(), rig->boneCount());
  // These count triangle corners, not separate vertices: a vertex shared by three triangles is
  // counted three times. More than 100 white corners therefore means at least 34 triangles.
  int whiteFront = 0, inkFront = 0;
  for (int index : mesh->GetTriangles(kFaceSubMesh)) {
    const Vector3 v = mesh->vertices()[static_cast<std::size_t>(index)];
    const Color c = mesh->colors()[static_cast<std::size_t>(index)];
    // The whole face has to hang on the head bone. An eye vertex on another bone would be pulled
    // off the head as soon as the two move apart.
    ASSERT_EQ(mesh->boneIndices()[static_cast<std::size_t>(index)], rig->FindBone("head"));
    // Positive z is the front of the figure, and the height limit of 0.55 keeps to the upper part
    // of a body one unit tall. The pupils are looked for slightly further forward than the whites.
    if (v.z > 0.25f && v.y > 0.55f && c == palette::White) ++whiteFront;
    if (v.z > 0.3f && v.y > 0.55f && c == palette::Ink) ++inkFront;
  }
  EXPECT_GT(whiteFront, 100) << "two big white eyes on the front of the head";
  EXPECT_GT(inkFront, 50) << "with dark pupils";
}

TEST(GeneratedArtTest, LooksAreNamedDistinctAndUseThePalette) {
  const auto& looks = CharacterLooks();
  // Must stop the test when it fails, because front() is read further down.
  ASSERT_GE(looks.size(), 8u);
  std::set<std::string> names;
  int withParts = 0;
  for (const CharacterLook& look : looks) {
    names.insert(look.name);
    withParts += look.part != PartKind::None;
  }
  // The set drops repeats, so two looks with the same name would make it smaller than the table.
  // FindLook goes by name and needs them to be distinct.
  EXPECT_EQ(names.size(), looks.size());
  EXPECT_GE(withParts, 8);
  // The order of the table matters: the first look is also the one FindLook falls back to for an
  // unknown name.
  EXPECT_EQ(looks.front().body, palette::PlayerBlue);
  for (Color accent : {palette::Pink, palette::Orange, palette::Purple, palette::Teal, palette::Yellow}) {
    EXPECT_TRUE(std::any_of(looks.begin(), looks.end(), [&](const CharacterLook& l) { return l.body == accent; }));
  }
  Harness harness;
  // Compares addresses, so the fallback must be the table's own entry and not an equal copy.
  // FindLook is given no engine, yet its message is counted in this harness's log below, so the
  // harness is created before the call.
  EXPECT_EQ(&FindLook("Nobody"), &looks.front());
  EXPECT_EQ(harness.Engine().log().Count("No character look"), 1u);
}

TEST(GeneratedArtTest, CreatedCharactersShareContentAndWearTheirPart) {
  Harness harness;
  Engine& engine = harness.Engine();
  GameObject& a = CreateCharacter(engine, FindLook("Purple Party"));
  GameObject& b = CreateCharacter(engine, FindLook("Pink Pop"));
  GameObject& stick = CreateStickFigure(engine, palette::Teal);
  auto* ra = a.GetComponent<SkinnedMeshRenderer>();
  auto* rb = b.GetComponent<SkinnedMeshRenderer>();
  ASSERT_TRUE(ra && rb);
  // Pointers are compared, not contents: two characters in one engine use the very same mesh and
  // rig. Their colour therefore has to come from the materials, as the next checks show.
  EXPECT_EQ(ra->sharedMesh(), rb->sharedMesh());
  EXPECT_EQ(ra->rig(), rb->rig());
  EXPECT_EQ(ra->sharedMaterials()[kBodySubMesh]->color(), palette::Purple);
  EXPECT_EQ(rb->sharedMaterials()[kBodySubMesh]->color(), palette::Pink);
  // Only the body material differs between looks; the face material is one shared object.
  EXPECT_EQ(ra->sharedMaterials()[kFaceSubMesh], rb->sharedMaterials()[kFaceSubMesh]);
  // The hat is a child object of the character and is expected to be the only one. No frame is
  // stepped here, so it must already be on the head when CreateCharacter returns.
  ASSERT_EQ(a.transform().childCount(), 1);
  EXPECT_EQ(a.transform().GetChild(0).gameObject().name(), "Party Hat");
  EXPECT_GT(a.transform().GetChild(0).localPosition().y, 0.5f) << "on the head";
  EXPECT_EQ(stick.GetComponent<SkinnedMeshRenderer>()->sharedMaterial()->color(), palette::Teal);
  EXPECT_EQ(CharacterMesh(engine), ra->sharedMesh());
  // Shared tiles are told apart by their dimensions: equal sizes give the same mesh, and a
  // different radius gives another.
  EXPECT_EQ(HexTileMesh(engine, 1.0f, 0.5f), HexTileMesh(engine, 1.0f, 0.5f));
  EXPECT_NE(HexTileMesh(engine, 1.0f, 0.5f), HexTileMesh(engine, 1.2f, 0.5f));
  EXPECT_EQ(BadgeSprite(engine), BadgeSprite(engine));
  Harness other;
  EXPECT_NE(CharacterMesh(other.Engine()), CharacterMesh(engine)) << "each engine makes its own";
}

// Pixels are stored row by row, four bytes each in the order r, g, b, a, with row 0 at the top. In
// a sprite 64 wide, pixel (3, 2) starts at (2 * 64 + 3) * 4 = 524. x and y are not checked. Bytes
// 0 and 255 come back as exactly 0 and 1, which lets the tests compare alpha without a tolerance.
Color PixelAt(const Sprite& sprite, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.width()) + static_cast<std::size_t>(x)) * 4;
  const auto& p = sprite.pixels();
  return {p[at] / 255.0f, p[at + 1] / 255.0f, p[at + 2] / 255.0f, p[at + 3] / 255.0f};
}

// Palette colours are floats, while pixels have been rounded to bytes, so both sides are rounded
// before comparing. A channel of 0.5 is stored as 128 and read back as 0.50196: unequal as floats,
// but both round to 128.
bool SameByte(Color a, Color b) {
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return byte(a.r) == byte(b.r) && byte(a.g) == byte(b.g) && byte(a.b) == byte(b.b) && byte(a.a) == byte(b.a);
}

TEST(GeneratedArtTest, SpritesHaveTheirSizeClearCornersAndSolidCentres) {
  const struct {
    const char* name;
    std::shared_ptr<Sprite> sprite;
    int width, height;
    // False only means that the centre is not checked, not that it must be clear.
    bool solidCentre;
  } cases[] = {
      {"primary", BuildButtonSprite(ButtonStyle::Primary), 360, 140, true},
      {"secondary", BuildButtonSprite(ButtonStyle::Secondary, 140, 140), 140, 140, true},
      {"panel", BuildPanelSprite(), 128, 128, false},
      {"badge", BuildBadgeSprite(), 64, 64, true},
      {"coin", BuildCoinIconSprite(), 96, 96, true},
      {"dot filled", BuildDotSprite(true), 48, 48, true},
      {"dot empty", BuildDotSprite(false), 48, 48, false},
      {"knob", BuildJoystickKnobSprite(), 140, 140, false},
      {"base", BuildJoystickBaseSprite(), 320, 320, false},
      {"trophy bronze", BuildTrophySprite(Constants::Ranks::Bronze), 256, 256, true},
      {"trophy challenger", BuildTrophySprite(Constants::Ranks::Challenger, 128), 128, 128, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite& s = *c.sprite;
    ASSERT_EQ(s.width(), c.width);
    ASSERT_EQ(s.height(), c.height);
    ASSERT_TRUE(s.hasPixels());
    for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}}) {
      EXPECT_EQ(PixelAt(s, x, y).a, 0.0f) << x << "," << y;
    }
    // All sizes here are even, so this is the pixel just right of and below the exact middle.
    const float centre = PixelAt(s, c.width / 2, c.height / 2).a;
    if (c.solidCentre) {
      EXPECT_EQ(centre, 1.0f);
    }
    // Anti-aliased: edges fade through in-between alphas; a hard-edged picture has only its few fill levels.
    std::set<std::uint8_t> alphas;
    // Starts at 3 and moves by 4 to visit only the alpha bytes.
    for (std::size_t i = 3; i < s.pixels().size(); i += 4) alphas.insert(s.pixels()[i]);
    EXPECT_GE(alphas.size(), 8u);
  }
}

TEST(GeneratedArtTest, ButtonsAndPanelCarryTheInterfaceColours) {
  const struct {
    std::shared_ptr<Sprite> sprite;
    Color face, edge;
  } buttons[] = {{BuildButtonSprite(ButtonStyle::Primary), palette::PrimaryGreen, palette::PrimaryGreenEdge},
                 {BuildButtonSprite(ButtonStyle::Secondary), palette::SecondaryBlue, palette::SecondaryBlueEdge}};
  for (const auto& b : buttons) {
    const Sprite& s = *b.sprite;
    EXPECT_TRUE(SameByte(PixelAt(s, s.width() / 2, s.height() / 2), b.face)) << s.name();
    // Rows count downwards, so this row is halfway up the darker strip along the bottom of the
    // button.
    EXPECT_TRUE(SameByte(PixelAt(s, s.width() / 2, s.height() - kButtonEdgeHeight / 2), b.edge)) << s.name();
    // The bottom border must cover the rounded corner and the edge strip together, or stretching
    // the button's middle would distort one of them.
    EXPECT_GE(s.border().bottom, static_cast<float>(kButtonCornerRadius + kButtonEdgeHeight));
  }
  const auto panel = BuildPanelSprite(200, 160);
  EXPECT_TRUE(SameByte(PixelAt(*panel, 100, 80), palette::PanelWhite));
  EXPECT_EQ(panel->border(), (SpriteBorder{28, 28, 28, 28}));
  // The 28 px corner: clear just inside the corner's bounding square, solid just past its radius.
  EXPECT_EQ(PixelAt(*panel, 3, 3).a, 0.0f);
  // The corner circle is centred near (28, 28). Pixel (10, 10) is about 25 px from there and so
  // inside the radius, while (3, 3) above is about 35 px away and outside.
  EXPECT_GT(PixelAt(*panel, 10, 10).a, 0.9f);
  EXPECT_TRUE(SameByte(PixelAt(*BuildBadgeSprite(), 32, 32), palette::BadgeRed));
  EXPECT_TRUE(SameByte(PixelAt(*BuildCoinIconSprite(), 48, 20), palette::CoinGold));
  std::set<std::uint32_t> trophyColours;
  for (Constants::Ranks tier : {Constants::Ranks::Bronze, Constants::Ranks::Silver, Constants::Ranks::Gold, Constants::Ranks::Platinum, Constants::Ranks::Diamond,
                        Constants::Ranks::Challenger}) {
    const auto trophy = BuildTrophySprite(tier);
    const Color c = PixelAt(*trophy, 100, 100);
    // Packs the colour into one number so that a set can count it: bytes 1, 2, 3 become 0x010203.
    // Two tiers with the same colour at this pixel would leave fewer than six entries.
    trophyColours.insert(static_cast<std::uint32_t>(std::lround(c.r * 255)) << 16 |
                         static_cast<std::uint32_t>(std::lround(c.g * 255)) << 8 |
                         static_cast<std::uint32_t>(std::lround(c.b * 255)));
  }
  EXPECT_EQ(trophyColours.size(), 6u) << "each tier reads apart";
}

// Pairs the function that draws an icon at a given size with the one that returns an engine's
// shared copy. Plain function pointers are enough, since these rows capture nothing.
struct IconCase {
  const char* name;
  std::shared_ptr<Sprite> (*build)(int);
  std::shared_ptr<Sprite> (*shared)(Engine&);
};

// Both icon tests run over this table, so a new icon is covered by adding one row. Rows whose
// build and shared functions do not belong together fail the pixel comparison in the second test.
const IconCase kIcons[] = {
    {"sound on", BuildSoundOnIconSprite, SoundOnIconSprite},
    {"sound off", BuildSoundOffIconSprite, SoundOffIconSprite},
    {"names on", BuildNamesOnIconSprite, NamesOnIconSprite},
    {"names off", BuildNamesOffIconSprite, NamesOffIconSprite},
    {"skins", BuildSkinsIconSprite, SkinsIconSprite},
    {"daily reward", BuildDailyRewardIconSprite, DailyRewardIconSprite},
    {"video", BuildVideoIconSprite, VideoIconSprite},
};

TEST(GeneratedArtTest, IconsAreWhitePicturesWithASoftDarkEdge) {
  for (const IconCase& c : kIcons) {
    for (int size : {kIconSize, 64}) {
      SCOPED_TRACE(::testing::Message() << c.name << " " << size);
      const auto sprite = c.build(size);
      ASSERT_EQ(sprite->width(), size);
      ASSERT_EQ(sprite->height(), size);
      int clear = 0, white = 0, dark = 0;
      std::set<std::uint8_t> alphas;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const Color p = PixelAt(*sprite, x, y);
          alphas.insert(static_cast<std::uint8_t>(std::lround(p.a * 255)));
          if (p.a == 0.0f) ++clear;
          // SameByte compares alpha too, so only fully opaque white is counted and the soft edges
          // are not.
          if (SameByte(p, palette::White)) ++white;
          // Dark means the three channels add up to less than 0.6, or 0.2 each on average. The
          // alpha limit keeps out clear pixels, which may well be stored as black.
          if (p.a > 0.2f && p.r + p.g + p.b < 0.6f) ++dark;
        }
      }
      // The limits scale with the picture. At size 64 the area is 4096, so more than 819 pixels
      // must be clear and the white count must lie between 512 and 3072, both ends excluded.
      const int area = size * size;
      for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
        EXPECT_EQ(PixelAt(*sprite, x, y).a, 0.0f)
            << "corner " << x << "," << y << " left clear for the button";
      }
      // A blank, a filled square or a speck would all fail one of these.
      EXPECT_GT(clear, area / 5);
      EXPECT_GT(white, area / 8) << "a white picture that reads";
      EXPECT_LT(white, area * 3 / 4);
      // Measured against the side length rather than the area, because an outline grows with the
      // length of the shape.
      EXPECT_GT(dark, size) << "with its dark edge";
      EXPECT_GE(alphas.size(), 16u) << "soft, anti-aliased edges";
    }
  }
}

TEST(GeneratedArtTest, IconsAreDistinctAndSharedPerEngine) {
  Harness harness;
  std::vector<std::shared_ptr<Sprite>> built;
  // Built in table order, so built[i] belongs to kIcons[i] throughout.
  for (const IconCase& c : kIcons) built.push_back(c.build(kIconSize));
  for (std::size_t i = 0; i < built.size(); ++i) {
    // Starting at i + 1 compares each pair once and no icon with itself: 21 pairs for the seven
    // icons.
    for (std::size_t j = i + 1; j < built.size(); ++j) {
      std::size_t differing = 0;
      for (std::size_t k = 3; k < built[i]->pixels().size(); k += 4) {
        // Only alpha is compared, so icons must differ in outline, not merely in colour. The bytes
        // are promoted to int before subtracting, so the difference can go negative without
        // wrapping. A step of 64 or less is ignored as a mere edge difference.
        differing += std::abs(built[i]->pixels()[k] - built[j]->pixels()[k]) > 64;
      }
      // On and off versions share most of their picture yet must still tell apart at a glance.
      EXPECT_GT(differing, static_cast<std::size_t>(kIconSize * kIconSize / 40))
          << kIcons[i].name << " / " << kIcons[j].name;
    }
    const auto shared = kIcons[i].shared(harness.Engine());
    EXPECT_EQ(shared, kIcons[i].shared(harness.Engine())) << kIcons[i].name;
    // Also fixes the size of the shared icon: its pixels can only match if it was drawn at
    // kIconSize.
    EXPECT_EQ(shared->pixels(), built[i]->pixels()) << kIcons[i].name;
  }
}

}  // namespace

}  // namespace ZUMBLY_TEST_UNIT
