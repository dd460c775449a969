/*
 * Builds the game's figures in code: a bean with face, limbs and optional headwear, and a stick
 * figure. The Add functions draw into a MeshBuilder, tagging geometry with a submesh and a bone,
 * and the Build functions turn that into new meshes and rigs. The functions taking an Engine fetch
 * them through the content cache, and the Create functions assemble game objects from those shared
 * pieces. Bone order, submesh order and cache names tie the steps together and must change
 * together.
 */
#include "content/character_art.h"

#include <cmath>

#include <fmt/format.h>

#include "content/materials.h"
#include "content/palette.h"
#include "platform/core/content_cache.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_builder.h"

using namespace platform;

namespace content {

namespace {

// These values index the bone lists in both BuildCharacterRig and BuildStickFigureRig, so the
// order here and in the two lists must agree.
enum BeanBone { kBody, kHead, kArmL, kArmR, kLegL, kLegR };

// The bean's round top: its head bone sits at this centre, so a nodding head keeps its face on
// the surface.
constexpr Vector3 kHeadCentre = kBeanHeadCentre;
// Accessories are shaped around this radius too, so changing it moves headwear and face along with
// the skull.
constexpr float kHeadRadius = 0.38f;
// With the centre below, the belly's lowest point lies at 0.54 - 0.40 = 0.14, above the ground,
// and the legs fill the gap.
constexpr float kBellyRadius = 0.40f;
constexpr float kBellyCentre = 0.54f;

// A direction from the head's centre towards +z, the side the face is on; x and y are slopes
// against a depth of 1. (0.36, 0.12) comes out as about (0.337, 0.112, 0.935).
Vector3 FaceDirection(float x, float y) {
  return Vector3{x, y, 1.0f}.normalized();
}

// Six hex digits for use in cache names: (1, 0.5, 0) gives FF8000. Alpha is left out, so colours
// that differ in alpha alone share a key, and with it the cached asset.
std::string ColorKey(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

void AddBean(MeshBuilder& b) {
  std::vector<ProfilePoint> profile;
  constexpr int kLowerRings = 3;
  constexpr int kUpperRings = 4;
  // A capsule whose lower half is a little wider than its head: the chubby belly.
  for (int r = 0; r <= kLowerRings; ++r) {
    // Sweeps from the bottom pole to the belly's widest ring: step 0 lies on the axis at height
    // 0.14, step 1 (30 degrees) has radius 0.2 at about 0.194, and step 3 has radius 0.4 at 0.54.
    const float t = 0.5f * Mathf::PI * static_cast<float>(r) / kLowerRings;
    profile.push_back(
        {r == 0 ? 0.0f : kBellyRadius * std::sin(t), kBellyCentre - kBellyRadius * std::cos(t)});
  }
  // Continues upwards from the head's equator to its top. The gap between the last belly ring and
  // the first ring here becomes the straight flank, and the final radius is set to exactly 0
  // because the cosine of a rounded quarter turn is not.
  for (int r = 0; r <= kUpperRings; ++r) {
    const float t = 0.5f * Mathf::PI * static_cast<float>(r) / kUpperRings;
    profile.push_back(
        {r == kUpperRings ? 0.0f : kHeadRadius * std::cos(t), kHeadCentre.y + kHeadRadius * std::sin(t)});
  }
  // Painted white so that the look's body material supplies the colour. The whole bean, skull
  // included, follows the body bone; only the face and the headwear hang on the head bone.
  b.SubMesh(kBodySubMesh).Paint(Color::white()).Bone(kBody);
  b.Lathe(profile, Vector3::zero(), Quaternion::identity(), 14, false, Vector3::one(), 90.0f / 14.0f);
}

void AddFace(MeshBuilder& b) {
  b.SubMesh(kFaceSubMesh).Bone(kHead);
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 dir = FaceDirection(0.36f * side, 0.12f);
    // Centred 0.33 from the head's centre with radius 0.12, so the eye reaches 0.45 and stands
    // 0.07 out of the skin.
    const Vector3 eye = kHeadCentre + dir * (kHeadRadius - 0.05f);
    b.Paint(palette::White).Sphere(eye, 0.12f, 10, 6);
    // Reaches 0.33 + 0.085 + 0.062 = 0.477 along the eye's direction, enough to show in front of
    // the white. The small x shift brings both pupils towards the nose.
    const Vector3 pupil = eye + dir * 0.085f + Vector3{-0.01f * side, 0.0f, 0.0f};
    b.Paint(palette::Ink).Sphere(pupil, 0.062f, 8, 5);
    // The x offset is not multiplied by side, so the glint sits on the same side of both eyes, as
    // from a single light.
    b.Paint(palette::White).Sphere(pupil + dir * 0.045f + Vector3{0.02f, 0.025f, 0}, 0.018f, 6, 3);
    const Vector3 cheekDir = FaceDirection(0.62f * side, -0.2f);
    b.Paint(palette::Shade(palette::Pink, 0.35f))
        .Sphere(kHeadCentre + cheekDir * (kHeadRadius - 0.015f), 0.05f, 8, 3, {1.0f, 0.6f, 0.5f});
  }
  const Vector3 mouthDir = FaceDirection(0.0f, -0.3f);
  b.Paint(palette::Ink)
      .Sphere(kHeadCentre + mouthDir * (kHeadRadius - 0.005f), 0.05f, 8, 4, {1.2f, 0.45f, 0.5f});
}

void AddLimbs(MeshBuilder& b) {
  for (float side : {-1.0f, 1.0f}) {
    // The negative x side is the left in the bone names, matching the signs in both rigs.
    const int leg = side < 0 ? kLegL : kLegR;
    const int arm = side < 0 ? kArmL : kArmR;
    b.SubMesh(kBodySubMesh).Paint(Color::white()).Bone(leg);
    // The upper end runs into the belly, which hides the seam when the leg swings about its bone
    // at height 0.2.
    b.Capsule({0.15f * side, 0.1f, 0}, {0.15f * side, 0.24f, 0}, 0.085f, 8, 2);
    b.SubMesh(kAccentSubMesh).Bone(leg);
    // The flattened foot is 0.1 * 0.55 = 0.055 in half height and is centred at 0.055, so its sole
    // rests exactly at height 0. It also reaches farther forward than back.
    b.Sphere({0.15f * side, 0.055f, 0.035f}, 0.1f, 8, 4, {1.0f, 0.55f, 1.3f});
    b.SubMesh(kBodySubMesh).Bone(arm);
    // The same point as the arm bones in BuildCharacterRig, so the arm turns about its shoulder;
    // move both together.
    const Vector3 shoulder{0.34f * side, 0.5f, 0};
    const Vector3 hand{0.43f * side, 0.3f, 0.02f};
    b.Capsule(shoulder, hand, 0.07f, 8, 2);
    b.SubMesh(kAccentSubMesh).Bone(arm).Sphere(hand, 0.085f, 8, 4);
  }
  b.SubMesh(kAccentSubMesh).Bone(kBody);
  // A flattened belly patch: half its depth is 0.2 * 0.4 = 0.08, so it reaches z 0.38, just beyond
  // the belly's surface at that height.
  b.Sphere({0, 0.4f, 0.3f}, 0.2f, 10, 4, {1.0f, 0.95f, 0.4f});
}

// Accessories are drawn in the head's frame: the head is a sphere of kHeadRadius about the origin.
void AddPart(MeshBuilder& b, PartKind kind, Color c) {
  const Color dark = palette::Shade(c, -0.25f);
  const Color light = palette::Shade(c, 0.5f);
  const float r = kHeadRadius;
  switch (kind) {
    case PartKind::None:
      break;
    case PartKind::Cap: {
      // Starting on the axis closes the underside of the dome, whose rim follows at 55 degrees
      // from the top, about 0.33 wide and 0.23 high.
      std::vector<ProfilePoint> dome{{0, 0.18f}};
      for (int i = 0; i <= 4; ++i) {
        const float t = (55.0f - 55.0f * static_cast<float>(i) / 4.0f) * Mathf::Deg2Rad;
        dome.push_back({i == 4 ? 0.0f : (r + 0.025f) * std::sin(t), (r + 0.025f) * std::cos(t)});
      }
      b.Paint(c).Lathe(dome, Vector3::zero(), Quaternion::identity(), 12);
      b.Paint(dark).Box({0, 0.25f, 0.3f}, {0.34f, 0.03f, 0.24f}, Quaternion::Euler(12, 0, 0));
      b.Paint(light).Sphere({0, r + 0.03f, 0}, 0.035f, 6, 3);
      break;
    }
    case PartKind::PartyHat: {
      const Quaternion tilt = Quaternion::Euler(-8, 0, 12);
      const Vector3 base = tilt * Vector3{0, r - 0.05f, 0};
      const float height = 0.42f;
      const float radius = 0.2f;
      for (int band = 0; band < 3; ++band) {
        const float h0 = height * static_cast<float>(band) / 3.0f;
        const float h1 = height * static_cast<float>(band + 1) / 3.0f;
        // The radius falls evenly with height, so the three bands form one cone: 0.2 to 0.133, to
        // 0.067, to 0.
        const float r0 = radius * (1.0f - h0 / height);
        const float r1 = band == 2 ? 0.0f : radius * (1.0f - h1 / height);
        std::vector<ProfilePoint> profile{{r0, h0}, {r1, h1}};
        // Only the lowest band needs a floor; the axis point in front closes it.
        if (band == 0) profile.insert(profile.begin(), {0, 0});
        b.Paint(band == 1 ? light : c).Lathe(profile, base, tilt, 10);
      }
      b.Paint(palette::White).Sphere(base + tilt * Vector3{0, height, 0}, 0.055f, 8, 4);
      break;
    }
    case PartKind::TopHat:
      b.Paint(c).Cylinder({0, r - 0.08f, 0}, {0, r - 0.05f, 0}, 0.36f, 14);
      b.Paint(c).Cylinder({0, r - 0.05f, 0}, {0, r + 0.3f, 0}, 0.23f, 12);
      // The ribbon is 0.005 wider than the crown of the hat, so the two surfaces don't coincide
      // and flicker.
      b.Paint(palette::BadgeRed).Cylinder({0, r - 0.04f, 0}, {0, r + 0.04f, 0}, 0.235f, 12);
      break;
    case PartKind::HairTuft:
      for (int i = 0; i < 3; ++i) {
        // Gives x of -0.09, 0 and 0.09. The outer strands lean outwards and are shorter, 0.164
        // against 0.2, and darker than the middle one.
        const float x = 0.09f * static_cast<float>(i - 1);
        const Vector3 root{x, r - 0.03f, 0.08f};
        b.Paint(i == 1 ? c : dark)
            .Cone(root, root + Vector3{x * 1.5f, 0.2f - 0.04f * std::fabs(x) * 10.0f, -0.12f}, 0.07f, 6);
      }
      break;
    case PartKind::Mask:
      for (float side : {-1.0f, 1.0f}) {
        // The same direction as the eyes in AddFace; if one changes, the other must follow, or the
        // mask's rings slip off the eyes.
        const Vector3 dir = FaceDirection(0.36f * side, 0.12f);
        // The four points outline the ring's cross-section around the up axis, which the rotation
        // then turns to point along the eye.
        b.Paint(c).Lathe({{0.115f, 0}, {0.165f, 0}, {0.165f, 0.06f}, {0.115f, 0.06f}}, dir * (r - 0.045f),
                         Quaternion::FromToRotation(Vector3::up(), dir), 10, true);
      }
      b.Paint(c).Box({0, 0.07f, r - 0.01f}, {0.1f, 0.05f, 0.05f});
      break;
    case PartKind::Headband: {
      // The skull's radius at height y, so a band can hug the sphere: about 0.34 at 0.17 and 0.277
      // at 0.26. It holds only for heights within the head's radius, beyond which the root has no
      // real value.
      auto shell = [&](float y) { return std::sqrt(r * r - y * y); };
      b.Paint(c).Lathe({{shell(0.17f) - 0.01f, 0.17f},
                        {shell(0.17f) + 0.025f, 0.17f},
                        {shell(0.26f) + 0.025f, 0.26f},
                        {shell(0.26f) - 0.01f, 0.26f}},
                       Vector3::zero(), Quaternion::identity(), 14, true);
      b.Paint(dark).Box({0.06f, 0.12f, -r - 0.02f}, {0.05f, 0.2f, 0.02f}, Quaternion::Euler(0, 0, 20));
      b.Paint(dark).Box({-0.04f, 0.1f, -r - 0.02f}, {0.05f, 0.22f, 0.02f}, Quaternion::Euler(0, 0, -15));
      break;
    }
    case PartKind::BunnyEars:
      for (float side : {-1.0f, 1.0f}) {
        // Half as tall as 0.1 * 2.4 = 0.24 about a centre at 0.54, so the ear starts at 0.30,
        // inside the skull. The pink lining, shifted forwards, stands about 0.01 in front of it.
        b.Paint(c).Sphere({0.14f * side, r + 0.16f, -0.02f}, 0.1f, 8, 5, {0.75f, 2.4f, 0.45f});
        b.Paint(palette::Shade(palette::Pink, 0.3f))
            .Sphere({0.14f * side, r + 0.16f, 0.015f}, 0.06f, 8, 4, {0.7f, 2.6f, 0.35f});
      }
      break;
    case PartKind::Sprout:
      b.Paint(dark).Cylinder({0, r - 0.02f, 0}, {0, r + 0.13f, 0}, 0.02f, 6);
      for (float side : {-1.0f, 1.0f}) {
        b.Paint(c).Sphere({0.08f * side, r + 0.14f, 0}, 0.07f, 8, 4, {1.4f, 0.35f, 0.8f});
      }
      break;
    case PartKind::Bow: {
      const Vector3 knot{0.17f, r - 0.02f, 0.05f};
      // The wide end comes first and the point second, so the two cones meet tip to tip in the
      // knot.
      b.Paint(c).Cone(knot + Vector3{0.15f, 0.03f, 0}, knot, 0.09f, 8);
      b.Paint(c).Cone(knot + Vector3{-0.15f, 0.03f, 0}, knot, 0.09f, 8);
      b.Paint(dark).Sphere(knot, 0.045f, 6, 4);
      break;
    }
    case PartKind::Bandana: {
      // A cloth over the nose and mouth, knotted at the back with two hanging ends.
      auto shell = [&](float y) { return std::sqrt(r * r - y * y); };
      // The margin over the skull is largest in the middle ring, 0.03 against 0.02, which makes
      // the cloth bulge.
      std::vector<ProfilePoint> band{
          {shell(-0.2f) + 0.02f, -0.2f}, {shell(-0.05f) + 0.03f, -0.05f}, {shell(0.02f) + 0.02f, 0.02f}};
      b.Paint(c).Lathe(band, Vector3::zero(), Quaternion::identity(), 14);
      b.Paint(c).Cone({0, -0.16f, r + 0.01f}, {0, -0.3f, r - 0.05f}, 0.13f, 6);
      b.Paint(dark).Sphere({0, -0.05f, -r - 0.01f}, 0.05f, 6, 4);
      b.Paint(dark).Box({0.04f, -0.14f, -r - 0.02f}, {0.05f, 0.16f, 0.02f}, Quaternion::Euler(0, 0, 15));
      b.Paint(dark).Box({-0.04f, -0.15f, -r - 0.02f}, {0.05f, 0.18f, 0.02f}, Quaternion::Euler(0, 0, -12));
      break;
    }
    case PartKind::CatEars:
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 root{0.2f * side, r - 0.07f, 0.0f};
        // Four sides make the ear a pyramid; the smaller pink one sits 0.05 in front of its root.
        b.Paint(c).Cone(root, root + Vector3{0.07f * side, 0.2f, -0.01f}, 0.11f, 4);
        b.Paint(palette::Shade(palette::Pink, 0.2f))
            .Cone(root + Vector3{0.0f, 0.02f, 0.05f}, root + Vector3{0.055f * side, 0.17f, 0.035f}, 0.06f, 4);
      }
      // Whiskers on the cheeks.
      for (float side : {-1.0f, 1.0f}) {
        for (float y : {-0.1f, -0.15f}) {
          b.Paint(palette::Ink)
              .Box({0.26f * side, y, r - 0.1f}, {0.16f, 0.012f, 0.012f},
                   Quaternion::Euler(0, -30 * side, 8 * side * (y + 0.125f) * 40));
        }
      }
      break;
    case PartKind::Stitches: {
      // A scar across the forehead, a bandage on the crown, an unruly tuft.
      const Vector3 dir = FaceDirection(-0.25f, 0.55f);
      const Vector3 at = dir * (r + 0.005f);
      // Turns the z axis onto the outward direction, so boxes built with it lie flat against the
      // forehead.
      const Quaternion along = Quaternion::FromToRotation(Vector3::forward(), dir);
      b.Paint(palette::Ink).Box(at, {0.2f, 0.02f, 0.02f}, along * Quaternion::Euler(0, 0, 10));
      for (int i = -2; i <= 2; ++i) {
        // Five cross-stitches, 0.04 apart. Each step also rises 0.007, which is 0.04 times the
        // tangent of 10 degrees, so they stay on the tilted scar.
        b.Paint(palette::Ink)
            .Box(at + along * Vector3{0.04f * static_cast<float>(i), 0.007f * static_cast<float>(i), 0},
                 {0.015f, 0.07f, 0.02f}, along * Quaternion::Euler(0, 0, 10));
      }
      // Two boxes with the same centre and rotation, one long in x and one long in z, cross to
      // form the bandage.
      b.Paint(palette::White)
          .Box({0.14f, r - 0.06f, 0.1f}, {0.2f, 0.07f, 0.07f}, Quaternion::Euler(20, 20, 30));
      b.Paint(palette::White)
          .Box({0.14f, r - 0.06f, 0.1f}, {0.07f, 0.07f, 0.2f}, Quaternion::Euler(20, 20, 30));
      for (int i = 0; i < 4; ++i) {
        // Runs from -0.12 to 0.09; odd strands take the full colour and lean back less than the
        // even, darker ones.
        const float x = -0.12f + 0.07f * static_cast<float>(i);
        const Vector3 base{x, r - 0.05f, -0.05f};
        b.Paint(i % 2 ? c : dark)
            .Cone(base, base + Vector3{x * 0.6f - 0.05f, 0.17f, -0.08f + 0.05f * static_cast<float>(i % 2)},
                  0.06f, 5);
      }
      break;
    }
    case PartKind::Horns:
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 root{0.17f * side, r - 0.08f, 0.05f};
        const Vector3 mid = root + Vector3{0.07f * side, 0.11f, 0.0f};
        b.Paint(c).Cone(root, mid, 0.085f, 8);
        // Starts 0.03 below the first cone's tip so that the pieces overlap, and heads slightly
        // inwards, which makes the horn look curved.
        b.Paint(c).Cone(mid - Vector3{0.02f * side, 0.03f, 0}, mid + Vector3{-0.01f * side, 0.12f, 0.03f},
                        0.055f, 8);
      }
      break;
    case PartKind::VikingHelmet: {
      std::vector<ProfilePoint> dome;
      for (int i = 0; i <= 5; ++i) {
        // Runs from 75 degrees down to the top. The open lower edge ends up near height 0.126,
        // behind the rim drawn next, which spans 0.08 to 0.15.
        const float t = (75.0f - 75.0f * static_cast<float>(i) / 5.0f) * Mathf::Deg2Rad;
        dome.push_back({i == 5 ? 0.0f : (r + 0.03f) * std::sin(t), 0.02f + (r + 0.03f) * std::cos(t)});
      }
      b.Paint(c).Lathe(dome, Vector3::zero(), Quaternion::identity(), 14);
      b.Paint(dark).Lathe({{r * 0.99f, 0.08f}, {r + 0.05f, 0.08f}, {r + 0.05f, 0.15f}, {r * 0.97f, 0.15f}},
                          Vector3::zero(), Quaternion::identity(), 14, true);
      b.Paint(dark).Box({0, 0.0f, r + 0.02f}, {0.05f, 0.17f, 0.04f});
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 root{(r - 0.02f) * side, 0.2f, 0};
        const Vector3 bend = root + Vector3{0.13f * side, 0.07f, 0};
        b.Paint(palette::White).Cone(root, bend, 0.07f, 8);
        b.Paint(palette::White)
            .Cone(bend - Vector3{0.02f * side, 0.02f, 0}, bend + Vector3{0.04f * side, 0.17f, 0}, 0.05f, 8);
      }
      break;
    }
    case PartKind::Antennae:
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 root{0.12f * side, r - 0.04f, 0};
        const Vector3 tip = root + Vector3{0.09f * side, 0.24f, 0.02f};
        b.Paint(dark).Cylinder(root, tip, 0.018f, 6);
        b.Paint(c).Sphere(tip, 0.06f, 8, 5);
      }
      // A third eye for good measure.
      b.Paint(palette::White).Sphere(FaceDirection(0, 0.7f) * (r - 0.02f), 0.075f, 10, 6);
      // Centred farther out than the white, it reaches 0.453 against 0.435 and so stays visible on
      // top of it.
      b.Paint(palette::Ink).Sphere(FaceDirection(0, 0.7f) * (r + 0.035f), 0.038f, 8, 4);
      break;
    case PartKind::Crown: {
      const float ring = 0.22f;
      const float y0 = r - 0.06f;
      b.Paint(c).Lathe({{ring, y0}, {ring + 0.02f, y0 + 0.1f}, {ring - 0.01f, y0 + 0.1f}, {ring - 0.03f, y0}},
                       Vector3::zero(), Quaternion::identity(), 14, true);
      for (int i = 0; i < 5; ++i) {
        // Five points, 72 degrees apart. Angle 0 lies at +z, so the single red jewel, at i 0,
        // faces front.
        const float a = Mathf::Deg2Rad * 72.0f * static_cast<float>(i);
        // Starts 0.01 below the ring's upper edge, so that no gap shows under the points.
        const Vector3 at{std::sin(a) * (ring + 0.005f), y0 + 0.09f, std::cos(a) * (ring + 0.005f)};
        b.Paint(c).Cone(at, at + Vector3{0, 0.11f, 0}, 0.065f, 4);
        b.Paint(i == 0 ? palette::BadgeRed : palette::PlayerBlue)
            .Sphere({std::sin(a) * (ring + 0.02f), y0 + 0.05f, std::cos(a) * (ring + 0.02f)}, 0.03f, 6, 3);
      }
      break;
    }
  }
}

}  // namespace

// The second entry is the parent's index, with -1 for the root. The body bone sits at the origin
// and is the parent of the rest, so their positions can be read directly as places in the mesh.
std::shared_ptr<const Rig> BuildCharacterRig() {
  return std::make_shared<Rig>("Bean", std::vector<Bone>{{"body", -1, {0, 0, 0}},
                                                         {"head", kBody, kHeadCentre},
                                                         {"armL", kBody, {-0.34f, 0.5f, 0}},
                                                         {"armR", kBody, {0.34f, 0.5f, 0}},
                                                         {"legL", kBody, {-0.15f, 0.2f, 0}},
                                                         {"legR", kBody, {0.15f, 0.2f, 0}}});
}

std::shared_ptr<Mesh> BuildCharacterMesh() {
  // Three submeshes, one for each material that LookMaterials returns.
  MeshBuilder b(3);
  AddBean(b);
  AddLimbs(b);
  AddFace(b);
  return b.Build("Bean");
}

// Keeps the bean's bone names and order, so BeanBone serves both figures. The joints must stay
// equal to the shoulder and hip points in BuildStickFigureMesh, while the head turns about the
// neck at 0.72.
std::shared_ptr<const Rig> BuildStickFigureRig() {
  return std::make_shared<Rig>("Stick", std::vector<Bone>{{"body", -1, {0, 0, 0}},
                                                          {"head", kBody, {0, 0.72f, 0}},
                                                          {"armL", kBody, {-0.03f, 0.68f, 0}},
                                                          {"armR", kBody, {0.03f, 0.68f, 0}},
                                                          {"legL", kBody, {-0.05f, 0.42f, 0}},
                                                          {"legR", kBody, {0.05f, 0.42f, 0}}});
}

std::shared_ptr<Mesh> BuildStickFigureMesh() {
  constexpr float kLine = 0.028f;
  constexpr float kJoint = 0.042f;
  MeshBuilder b(1);
  b.Paint(Color::white()).Bone(kBody);
  b.Cylinder({0, 0.42f, 0}, {0, 0.72f, 0}, kLine, 8);
  b.Sphere({0, 0.42f, 0}, kJoint, 8, 4);
  b.Bone(kHead);
  b.Sphere({0, 0.72f, 0}, kJoint, 8, 4);
  // The head's lowest point is 0.845 - 0.125 = 0.72, right on the neck joint.
  b.Sphere({0, 0.845f, 0}, 0.125f, 12, 7);
  for (float side : {-1.0f, 1.0f}) {
    b.Bone(side < 0 ? kArmL : kArmR);
    const Vector3 shoulder{0.03f * side, 0.68f, 0};
    const Vector3 elbow{0.13f * side, 0.56f, 0};
    const Vector3 hand{0.2f * side, 0.44f, 0.02f};
    b.Cylinder(shoulder, elbow, kLine, 8);
    b.Cylinder(elbow, hand, kLine, 8);
    // Wider than the limbs, about 0.036 against 0.028, so the ball covers the notch where two
    // cylinders meet at an angle.
    b.Sphere(elbow, kJoint * 0.85f, 8, 4);
    b.Sphere(hand, kJoint, 8, 4);
    b.Bone(side < 0 ? kLegL : kLegR);
    const Vector3 hip{0.05f * side, 0.42f, 0};
    const Vector3 knee{0.09f * side, 0.22f, 0.01f};
    // Raised by the joint's radius, so the ball of the foot touches the ground at height 0.
    const Vector3 foot{0.12f * side, kJoint, 0};
    b.Cylinder(hip, knee, kLine, 8);
    b.Cylinder(knee, foot, kLine, 8);
    b.Sphere(knee, kJoint * 0.85f, 8, 4);
    b.Sphere(foot, kJoint, 8, 4);
  }
  return b.Build("Stick Figure");
}

// Names the part's mesh and game object and forms part of its cache key, so two kinds must not
// share a name. A value outside the enum falls through to "None".
std::string_view PartName(PartKind kind) {
  switch (kind) {
    case PartKind::None:
      return "None";
    case PartKind::Cap:
      return "Cap";
    case PartKind::PartyHat:
      return "Party Hat";
    case PartKind::TopHat:
      return "Top Hat";
    case PartKind::HairTuft:
      return "Hair Tuft";
    case PartKind::Mask:
      return "Mask";
    case PartKind::Headband:
      return "Headband";
    case PartKind::BunnyEars:
      return "Bunny Ears";
    case PartKind::Sprout:
      return "Sprout";
    case PartKind::Bow:
      return "Bow";
    case PartKind::Bandana:
      return "Bandana";
    case PartKind::CatEars:
      return "Cat Ears";
    case PartKind::Stitches:
      return "Stitches";
    case PartKind::Horns:
      return "Horns";
    case PartKind::VikingHelmet:
      return "Viking Helmet";
    case PartKind::Antennae:
      return "Antennae";
    case PartKind::Crown:
      return "Crown";
  }
  return "None";
}

// Bakes the colour into the mesh, with its lighter and darker shades. For None it draws nothing
// and yields an empty mesh.
std::shared_ptr<Mesh> BuildPartMesh(PartKind kind, Color color) {
  MeshBuilder b(1);
  AddPart(b, kind, color);
  return b.Build(std::string(PartName(kind)));
}

const std::vector<CharacterLook>& CharacterLooks() {
  using namespace palette;
  // Built on the first call and kept for the rest of the program, so references to its entries
  // stay valid. The first entry doubles as FindLook's fallback, so the list must not become empty.
  static const std::vector<CharacterLook> looks{
      {"Blue Buddy", PlayerBlue, SkyHorizon, PartKind::Cap, Yellow},
      {"Pink Pop", Pink, White, PartKind::Bow, Purple},
      {"Orange Zest", Orange, Yellow, PartKind::HairTuft, Lava},
      {"Purple Party", Purple, Yellow, PartKind::PartyHat, Teal},
      {"Teal Ninja", Teal, DarkWater, PartKind::Headband, Ink},
      {"Sunny Sprout", Yellow, Orange, PartKind::Sprout, Grass},
      {"Snow Bunny", White, Pink, PartKind::BunnyEars, White},
      {"Lava Gent", Lava, Ink, PartKind::TopHat, Ink},
      {"Slime Hero", Slime, Teal, PartKind::Mask, BadgeRed},
      {"Sky Dreamer", SkyTop, White, PartKind::None, White},
  };
  return looks;
}

// Returns the look with exactly this name, capitals included. An unknown name gives the first
// look, with an error logged if an engine is current, so callers get a usable look either way.
const CharacterLook& FindLook(std::string_view name) {
  for (const CharacterLook& look : CharacterLooks()) {
    if (look.name == name) return look;
  }
  if (Engine* engine = Engine::Current()) {
    engine->log().Error(
        fmt::format("No character look \"{}\"; using \"{}\"", name, CharacterLooks().front().name));
  }
  return CharacterLooks().front();
}

std::shared_ptr<const Rig> CharacterRig(Engine& engine) {
  return ContentCache::Of(engine).Get<const Rig>("Bean", [] { return BuildCharacterRig(); });
}
// The rig above uses the same name, "Bean"; the two requests differ only in the type asked for.
std::shared_ptr<Mesh> CharacterMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Bean", [] { return BuildCharacterMesh(); });
}
std::shared_ptr<const Rig> StickFigureRig(Engine& engine) {
  return ContentCache::Of(engine).Get<const Rig>("Stick", [] { return BuildStickFigureRig(); });
}
std::shared_ptr<Mesh> StickFigureMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Stick Figure", [] { return BuildStickFigureMesh(); });
}
// The key holds the colour because it is painted into the mesh. The bean and stick meshes need no
// such key, since their materials carry the look's colours.
std::shared_ptr<Mesh> PartMesh(Engine& engine, PartKind kind, Color color) {
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("Part {} {}", PartName(kind), ColorKey(color)),
                                            [&] { return BuildPartMesh(kind, color); });
}

// In the order of the submeshes: body, accent, face. Body and accent names share a prefix, so the
// same colour in either role asks for the same material. The face material is white to let the
// painted colours show.
std::vector<std::shared_ptr<Material>> LookMaterials(Engine& engine, const CharacterLook& look) {
  return {SharedMaterial(engine, "Body " + ColorKey(look.body), look.body),
          SharedMaterial(engine, "Body " + ColorKey(look.accent), look.accent),
          SharedMaterial(engine, "Face", Color::white())};
}

GameObject& CreateCharacter(Engine& engine, const CharacterLook& look, Transform* parent) {
  Engine::BuildScope scope(engine);
  GameObject& character = engine.CreateGameObject(look.name);
  if (parent) character.transform().SetParent(parent, false);
  auto& renderer = character.AddComponent<SkinnedMeshRenderer>();
  renderer.SetSharedMesh(CharacterMesh(engine));
  renderer.SetRig(CharacterRig(engine));
  renderer.SetSharedMaterials(LookMaterials(engine, look));
  // A look without an accessory gets no child object at all.
  if (look.part != PartKind::None) {
    GameObject& part = engine.CreateGameObject(std::string(PartName(look.part)));
    part.transform().SetParent(&character.transform(), false);
    part.AddComponent<MeshFilter>().SetSharedMesh(PartMesh(engine, look.part, look.partColor));
    // One white material serves all parts, as their colours are in the meshes.
    part.AddComponent<MeshRenderer>().SetSharedMaterial(SharedMaterial(engine, "Part", Color::white()));
    // The name must match the rig's bone, and the rig has been set by now. The part is modelled
    // about the head's centre, where that bone sits, so it needs no offset.
    renderer.AttachToBone(part.transform(), "head");
  }
  return character;
}

GameObject& CreateStickFigure(Engine& engine, Color color, Transform* parent) {
  Engine::BuildScope scope(engine);
  GameObject& figure = engine.CreateGameObject("Stick Figure");
  if (parent) figure.transform().SetParent(parent, false);
  auto& renderer = figure.AddComponent<SkinnedMeshRenderer>();
  renderer.SetSharedMesh(StickFigureMesh(engine));
  renderer.SetRig(StickFigureRig(engine));
  // The mesh is plain white, so figures of different colours share it and differ only in this
  // material.
  renderer.SetSharedMaterial(SharedMaterial(engine, "Stick " + ColorKey(color), color));
  return figure;
}

}  // namespace content
