#pragma once
// The records scene code is written in, and the builders that turn them into objects: a prop from
// a mesh and its materials, the rectangles, images, labels and buttons screens are made of, and
// particle systems. Each record has named fields with sensible defaults, so that a widget or an
// effect reads as one labelled line.

#include <memory>
#include <string>
#include <vector>

#include "content/palette.h"
#include "content/sprite_art.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace scenes {

// An object drawing a mesh with its materials, placed in the world.
struct PropDef {
  std::shared_ptr<platform::Mesh> mesh{};
  std::vector<std::shared_ptr<platform::Material>> materials{};
  platform::Vector3 position{};
  platform::Vector3 scale = platform::Vector3::one();
  platform::Vector3 euler = platform::Vector3::zero();
};
platform::GameObject& Prop(platform::Engine& engine, const std::string& name, const PropDef& def);

// Makes `object` the scene's main camera (tagged "MainCamera"), under the game's sky.
platform::Camera& AddMainCamera(platform::GameObject& object, float fieldOfView);

// Positions on the 1080 x 1920 reference canvas: a rectangle centred on its pivot, anchored at one
// point of its parent, offset from it by `pos`.
struct RectDef {
  platform::Vector2 anchor{0.5f, 0.5f};
  platform::Vector2 pos{};
  platform::Vector2 size{};
};
platform::RectTransform& UiRect(platform::Transform& parent, const std::string& name, const RectDef& def);
// A rectangle that fills its parent.
platform::RectTransform& UiFill(platform::Transform& parent, const std::string& name);
// A second layer of the panel's white filling `card` (a card drawn with the panel sprite), so that
// nothing under the card shows through it; it takes no taps.
platform::RectTransform& UiOpaqueCardFace(platform::Engine& engine, platform::Transform& card, const std::string& name);

struct ImageDef {
  std::shared_ptr<platform::Sprite> sprite{};  // none: a plain rectangle of `color`
  platform::Vector2 anchor{0.5f, 0.5f};
  platform::Vector2 pos{};
  platform::Vector2 size{};
  platform::ImageType type = platform::ImageType::Simple;
  platform::Color color = platform::Color::white();
  bool raycastTarget = true;  // false: taps go to what lies under it
};
platform::Image& UiImage(platform::Transform& parent, const std::string& name, const ImageDef& def);

struct TextStyle {
  float size = 56;
  platform::Color color = content::palette::White;
  float outline = 4;
  platform::Color outlineColor = content::palette::Ink;
  platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter;
};
struct TextDef {
  std::string text{};
  platform::Vector2 anchor{0.5f, 0.5f};
  platform::Vector2 pos{};
  platform::Vector2 size{};
  TextStyle style{};
  bool raycastTarget = false;  // labels let taps through to what they sit on
};
platform::Text& UiText(platform::Transform& parent, const std::string& name, const TextDef& def);

// A button with a sliced face and, unless empty, a label across it lifted off the face's darker
// bottom edge.
struct ButtonDef {
  std::string label{};
  std::shared_ptr<platform::Sprite> face{};
  platform::Vector2 anchor{0.5f, 0.5f};
  platform::Vector2 pos{};
  platform::Vector2 size{};
  TextStyle style{};
  bool isDefault = false;  // what Enter presses when nothing else has the focus
};
platform::Button& UiButton(platform::Transform& parent, const std::string& name, const ButtonDef& def);

// One particle system: how its particles look and move, and when they come. Sizes are world units
// at birth; `sizeEnd` and `alphaEnd` scale size and opacity by the end of each life.
struct ParticleDef {
  platform::Color color = platform::Color::white();
  platform::FloatRange lifetime{1, 1};
  platform::FloatRange speed{1, 1};
  platform::FloatRange size{0.3f, 0.3f};
  float gravity = 0;
  platform::ParticleShapeType shape = platform::ParticleShapeType::Cone;
  float radius = 0.25f;
  float angle = 25;  // cone half-angle, degrees
  float sizeEnd = 1;
  float alphaEnd = 0;
  float duration = 1;  // one cycle, seconds
  bool looping = false;
  bool playOnAwake = true;
  std::vector<platform::ParticleBurst> bursts{};
  float rate = 0;  // particles a second, besides the bursts
  int maxParticles = 200;
};
platform::ParticleSystem& AddParticles(platform::GameObject& object, const ParticleDef& def);

}  // namespace scenes
