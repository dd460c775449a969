/*
 * Builds small low-poly models from lathed rings, spheres, capsules, cones and flat arrows, and
 * hands them out through the engine's content cache so that later requests share them. A pickup
 * request goes through the cache to BuildPickup, which lays the disc and then the icon into one
 * MeshBuilder; the helpers only append to the builder they are given, and Build comes last. Paint
 * sets the colour for the shapes after it, so each helper paints before it adds. Colours live in
 * the vertices, which lets a white material draw every model here.
 */
#include "content/hazard_art.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "content/materials.h"
#include "content/palette.h"
#include "platform/core/content_cache.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/mesh_builder.h"

using namespace platform;

namespace content {

namespace {

// Each kind's disc colour, bright and apart from the others and from the floor themes.
constexpr Color kShrinkColor = palette::Teal;
constexpr Color kGrowColor = palette::Orange;
constexpr Color kShootFrontColor = palette::Pink;
constexpr Color kFourWaysColor = palette::Purple;
constexpr float kDiscRadius = 0.45f;
constexpr float kIconHeight = 0.55f;

// The white after the switch is reached only by a value outside the enum; BuildPickup then gives a
// white disc with no icon.
Color DiscColor(PickupIcon icon) {
  switch (icon) {
    case PickupIcon::Shrink: return kShrinkColor;
    case PickupIcon::Grow: return kGrowColor;
    case PickupIcon::ShootFront: return kShootFrontColor;
    case PickupIcon::ShootFourWays: return kFourWaysColor;
  }
  return palette::White;
}

void Disc(MeshBuilder& b, Color color) {
  b.Paint(palette::Shade(color, -0.15f)).Lathe({{0, 0}, {kDiscRadius, 0}, {kDiscRadius, 0.08f}, {0, 0.08f}},
                                                Vector3::zero(), Quaternion::identity(), 16);
  b.Paint(palette::Shade(color, 0.55f))
      .Lathe({{kDiscRadius - 0.08f, 0.08f}, {kDiscRadius, 0.08f}, {kDiscRadius, 0.11f}, {kDiscRadius - 0.08f, 0.11f}},
             Vector3::zero(), Quaternion::identity(), 16, true);
}

// A bean standing on `base`, `height` tall, white with two dark eyes facing +Z.
void Bean(MeshBuilder& b, Vector3 base, float height) {
  // The capsule's ends are pulled in by one radius so that its round caps land on the base and the
  // full height: for 0.4 tall the radius is 0.128 and the segment runs from 0.128 to 0.272.
  const float radius = height * 0.32f;
  b.Paint(palette::White).Capsule(base + Vector3{0, radius, 0}, base + Vector3{0, height - radius, 0}, radius, 10, 3);
  for (float side : {-1.0f, 1.0f}) {
    // The eye's centre lies about 0.98 of a radius out, just inside the surface, so the small ball
    // bulges from the face.
    const Vector3 eye = base + Vector3{side * radius * 0.38f, height * 0.7f, radius * 0.9f};
    b.Paint(palette::Ink).Sphere(eye, radius * 0.2f, 6, 4);
  }
}

// A flat arrow along `dir` on the plane y = `y`, its tail at `from`.
void FlatArrow(MeshBuilder& b, Vector3 from, Vector3 dir, float length, Color color) {
  // `dir` has to be level and of unit length: it is scaled directly into distances below, and the
  // head's thickness is added along world Y.
  const Quaternion turn = Quaternion::LookRotation(dir, Vector3::up());
  const float shaft = length * 0.55f;
  b.Paint(color).Box(from + dir * (shaft * 0.5f), {0.13f, 0.1f, shaft}, turn);
  // A four-sided cone laid flat reads as a broad head from above.
  const Vector3 right = turn * Vector3::right();
  const Vector3 base = from + dir * shaft;
  const Vector3 tip = from + dir * length;
  const Vector3 up{0, 0.05f, 0};
  const Vector3 l = base - right * 0.17f, r = base + right * 0.17f;
  // The underside lists its corners in the opposite order to the top, so each faces outwards. The
  // quads close the two slanted sides and the back.
  b.Triangle(l + up, tip + up, r + up);
  b.Triangle(l - up, r - up, tip - up);
  b.Quad(l - up, tip - up, tip + up, l + up);
  b.Quad(tip - up, r - up, r + up, tip + up);
  b.Quad(r - up, l - up, l + up, r + up);
}

// A chevron beside the bean: a cone pointing down (shrink) or up (grow).
void Chevron(MeshBuilder& b, Vector3 at, bool up, Color color) {
  const Vector3 half{0, 0.12f, 0};
  b.Paint(color).Cone(up ? at - half : at + half, up ? at + half : at - half, 0.16f, 4);
}

std::shared_ptr<Mesh> BuildPickup(PickupIcon icon) {
  MeshBuilder b;
  const Color color = DiscColor(icon);
  Disc(b, color);
  // The chevrons dark against the white bean and the sky.
  const Color dark = palette::Shade(color, -0.35f);
  switch (icon) {
    case PickupIcon::Shrink:
      // Standing at 0.35 and 0.4 tall, this bean is centred on the icon height.
      Bean(b, {0, kIconHeight - 0.2f, 0}, 0.4f);
      Chevron(b, {0.34f, kIconHeight + 0.05f, 0}, false, dark);
      break;
    case PickupIcon::Grow:
      Bean(b, {0, kIconHeight - 0.35f, 0}, 0.75f);
      // The big bean's radius is 0.24 and the chevron reaches in to 0.26, so the two stay apart.
      Chevron(b, {0.42f, kIconHeight + 0.25f, 0}, true, dark);
      break;
    case PickupIcon::ShootFront:
      FlatArrow(b, {0, kIconHeight, -0.35f}, Vector3::forward(), 0.75f, palette::Yellow);
      break;
    case PickupIcon::ShootFourWays:
      for (const Vector3 dir : {Vector3::forward(), Vector3::back(), Vector3::left(), Vector3::right()}) {
        // Each arrow runs from 0.06 to 0.48 out from the middle; the white ball below fills the
        // gap between the tails.
        FlatArrow(b, Vector3{0, kIconHeight, 0} + dir * 0.06f, dir, 0.42f, palette::Yellow);
      }
      b.Paint(palette::White).Sphere({0, kIconHeight, 0}, 0.1f, 8, 5);
      break;
  }
  return b.Build(fmt::format("Pickup {}", static_cast<int>(icon)));
}

}  // namespace

std::shared_ptr<Mesh> PickupMesh(Engine& engine, PickupIcon icon) {
  // The icon's number is part of the key; without it the four kinds would share whichever mesh was
  // built first.
  return ContentCache::Of(engine).Get<Mesh>(fmt::format("Pickup {}", static_cast<int>(icon)),
                                          [icon] { return BuildPickup(icon); });
}

std::shared_ptr<Mesh> ShotMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Shot", [] {
    MeshBuilder b;
    b.Paint(palette::Yellow).Sphere(Vector3::zero(), 0.5f, 10, 6);
    // Slightly wider than the yellow ball but squashed to 0.35 of its height, so it shows only
    // around the equator and its poles stay inside.
    b.Paint(palette::White).Sphere(Vector3::zero(), 0.52f, 10, 2, {1, 0.35f, 1});
    return b.Build("Shot");
  });
}

std::shared_ptr<Mesh> LaunchPadMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Launch Pad", [] {
    MeshBuilder b;
    const Quaternion upright = Quaternion::identity();
    b.Paint(palette::Ink).Lathe({{0, 0}, {0.8f, 0}, {0.8f, 0.1f}, {0, 0.1f}}, Vector3::zero(), upright, 16);
    // The spring: stacked rings turned a little each, squashed into a coil.
    for (int i = 0; i < 4; ++i) {
      // The rings start at 0.1, 0.155, 0.21 and 0.265; each is 0.05 high, so the last ends at
      // 0.315, just under the plate at 0.32.
      const float y = 0.1f + 0.055f * static_cast<float>(i);
      b.Paint(i % 2 ? palette::White : palette::Shade(palette::Ink, 0.5f))
          .Lathe({{0.42f, y}, {0.52f, y}, {0.52f, y + 0.05f}, {0.42f, y + 0.05f}}, Vector3::zero(), upright, 12, true);
    }
    b.Paint(palette::BadgeRed).Lathe({{0, 0.32f}, {0.7f, 0.32f}, {0.7f, 0.4f}, {0, 0.4f}}, Vector3::zero(), upright, 16);
    b.Paint(palette::White)
        .Lathe({{0.6f, 0.4f}, {0.7f, 0.4f}, {0.7f, 0.42f}, {0.6f, 0.42f}}, Vector3::zero(), upright, 16, true);
    // The arrow is 0.1 thick around 0.44, so its underside sinks 0.01 into the plate's top at 0.4
    // and leaves no gap.
    FlatArrow(b, {0, 0.44f, -0.4f}, Vector3::forward(), 0.85f, palette::Yellow);
    return b.Build("Launch Pad");
  });
}

std::shared_ptr<Mesh> BombMesh(Engine& engine) {
  return ContentCache::Of(engine).Get<Mesh>("Bomb", [] {
    MeshBuilder b;
    b.Paint(palette::Shade(palette::Ink, 0.1f)).Sphere({0, 0.4f, 0}, 0.4f, 12, 8);
    // A highlight so that the ball reads round on the dark floor themes.
    b.Paint(palette::Shade(palette::Ink, 0.45f)).Sphere({-0.15f, 0.58f, 0.2f}, 0.1f, 6, 4);
    // The cap starts at 0.74, below the ball's surface at that radius (about 0.78), so no gap
    // shows.
    b.Paint(palette::Shade(palette::Ink, 0.6f)).Cylinder({0, 0.74f, 0}, {0, 0.86f, 0}, 0.12f, 8);
    // The fuse ends at the shared constant, so code that places an effect by it stays in step with
    // the mesh.
    b.Paint(palette::Rock).Cylinder({0, 0.86f, 0}, {0, kBombFuseTipHeight, 0.1f}, 0.03f, 5);
    return b.Build("Bomb");
  });
}

std::shared_ptr<Material> HazardMaterial(Engine& engine) {
  return SharedMaterial(engine, "Hazards", Color::white());
}

std::shared_ptr<Material> GlowMaterial(Engine& engine) {
  return SharedMaterial(engine, "Hazards Glow", Color::white(), ShaderKind::Unlit);
}

}  // namespace content
