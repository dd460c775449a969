/*
 * Turns the records of scene_kit.h into live objects, copying each field into the component it
 * belongs to. The UI builders stack: UiButton is made from UiImage and UiText, which both start
 * from UiRect, so a change to UiRect moves nearly every widget. The engine creates the objects,
 * and the builders return references to them for further wiring.
 */
#include "scenes/scene_kit.h"

#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace scenes {

// The prop gets no parent, so its position, angles and scale are those of the world. Mesh and
// materials are set as shared ones: props built from the same pointers draw the same mesh and
// materials.
GameObject& Prop(Engine& engine, const std::string& name, const PropDef& def) {
  GameObject& object = engine.CreateGameObject(name);
  object.transform().SetPosition(def.position);
  object.transform().SetEulerAngles(def.euler);
  object.transform().SetLocalScale(def.scale);
  object.AddComponent<MeshFilter>().SetSharedMesh(def.mesh);
  object.AddComponent<MeshRenderer>().SetSharedMaterials(def.materials);
  return object;
}

Camera& AddMainCamera(GameObject& object, float fieldOfView) {
  object.SetTag("MainCamera");
  auto& camera = object.AddComponent<Camera>();
  camera.fieldOfView = fieldOfView;
  camera.backgroundColor = content::palette::SkyTop;
  camera.horizonColor = content::palette::SkyHorizon;
  return camera;
}

// Both anchors are the same point, so the size delta is the rectangle's actual size and does not
// follow the parent's. With anchor {0.5, 1} and pos {0, -120}, the centre lies 120 below the
// middle of the parent's top edge.
RectTransform& UiRect(Transform& parent, const std::string& name, const RectDef& def) {
  GameObject& object = parent.gameObject().engine().CreateGameObject(name);
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(def.anchor, def.anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(def.pos);
  rect.SetSizeDelta(def.size);
  return rect;
}

RectTransform& UiFill(Transform& parent, const std::string& name) {
  GameObject& object = parent.gameObject().engine().CreateGameObject(name);
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  // Unlike UiRect, this ties the rectangle to its parent's size, so it follows when the parent
  // changes.
  rect.Stretch();
  return rect;
}

// It has to be called before the card's content is added, because it is drawn over whatever is
// already there. The sprite is sliced like the card's own, so the corners match.
RectTransform& UiOpaqueCardFace(Engine& engine, Transform& card, const std::string& name) {
  RectTransform& face = UiFill(card, name);
  Image& image = face.gameObject().AddComponent<Image>();
  image.sprite = content::PanelSprite(engine).get();
  image.type = ImageType::Sliced;
  image.raycastTarget = false;
  return face;
}

Image& UiImage(Transform& parent, const std::string& name, const ImageDef& def) {
  Image& image = UiRect(parent, name, {.anchor = def.anchor, .pos = def.pos, .size = def.size})
                     .gameObject()
                     .AddComponent<Image>();
  // Only the bare pointer is passed on; the record's share in the sprite ends with the record.
  image.sprite = def.sprite.get();
  image.type = def.type;
  image.color = def.color;
  image.raycastTarget = def.raycastTarget;
  return image;
}

Text& UiText(Transform& parent, const std::string& name, const TextDef& def) {
  Text& label = UiRect(parent, name, {.anchor = def.anchor, .pos = def.pos, .size = def.size})
                    .gameObject()
                    .AddComponent<Text>();
  label.text = def.text;
  label.fontSize = def.style.size;
  label.color = def.style.color;
  label.outlineWidth = def.style.outline;
  label.outlineColor = def.style.outlineColor;
  label.alignment = def.style.alignment;
  label.raycastTarget = def.raycastTarget;
  return label;
}

// The face image and the button share one object, so the face is what takes the tap. An empty
// label creates no text child, and a later search for a Text under such a button finds none.
Button& UiButton(Transform& parent, const std::string& name, const ButtonDef& def) {
  Image& face = UiImage(parent, name,
                        {.sprite = def.face,
                         .anchor = def.anchor,
                         .pos = def.pos,
                         .size = def.size,
                         .type = ImageType::Sliced});
  Button& button = face.gameObject().AddComponent<Button>();
  button.isDefault = def.isDefault;
  if (!def.label.empty()) {
    constexpr auto kEdge = static_cast<float>(content::kButtonEdgeHeight);
    // The label is raised by half the edge height and shortened by all of it, so it is centred on
    // the face above the dark edge. It keeps 5 clear of that edge and of the top, and 10 at each
    // side: a 360 wide button has a 340 wide label.
    UiText(face.transform(), name + " label",
           {.text = def.label,
            .pos = {0, kEdge * 0.5f},
            .size = {def.size.x - 20, def.size.y - kEdge - 10},
            .style = def.style});
  }
  return button;
}

ParticleSystem& AddParticles(GameObject& object, const ParticleDef& def) {
  auto& particles = object.AddComponent<ParticleSystem>();
  particles.main.duration = def.duration;
  particles.main.looping = def.looping;
  particles.main.playOnAwake = def.playOnAwake;
  particles.main.startLifetime = def.lifetime;
  particles.main.startSpeed = def.speed;
  particles.main.startSize = def.size;
  particles.main.startColor = def.color;
  particles.main.gravityModifier = def.gravity;
  particles.main.maxParticles = def.maxParticles;
  // Both sources default to nothing, so a record has to set a rate or at least one burst for
  // particles to appear.
  particles.emission.rateOverTime = def.rate;
  particles.emission.bursts = def.bursts;
  particles.shape.type = def.shape;
  particles.shape.radius = def.radius;
  particles.shape.angle = def.angle;
  // Starting from white leaves the particle's own colour unchanged at birth, and only the opacity
  // moves, towards alphaEnd. With the default of 0 each particle fades out completely, while a
  // sizeEnd of 1 keeps its size constant.
  particles.colorOverLifetime.enabled = true;
  particles.colorOverLifetime.start = Color::white();
  particles.colorOverLifetime.end = {1, 1, 1, def.alphaEnd};
  particles.sizeOverLifetime.enabled = true;
  particles.sizeOverLifetime.start = 1;
  particles.sizeOverLifetime.end = def.sizeEnd;
  return particles;
}

}  // namespace scenes
