#include "scenes/scene_kit.h"

#include "platform/render/mesh_renderer.h"

using namespace platform;

namespace scenes {

GameObject& Prop(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh,
                 std::vector<std::shared_ptr<Material>> materials, Vector3 position, Vector3 scale) {
  GameObject& object = engine.CreateGameObject(name);
  object.transform().SetPosition(position);
  object.transform().SetLocalScale(scale);
  object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
  object.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(materials));
  return object;
}

RectTransform& UiRect(Engine& engine, Transform& parent, const std::string& name, Vector2 anchor,
                      Vector2 position, Vector2 size) {
  GameObject& object = engine.CreateGameObject(name);
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

RectTransform& UiFill(Engine& engine, Transform& parent, const std::string& name) {
  GameObject& object = engine.CreateGameObject(name);
  object.transform().SetParent(&parent, false);
  auto& rect = object.AddComponent<RectTransform>();
  rect.Stretch();
  return rect;
}

Image& UiImage(Engine& engine, Transform& parent, const std::string& name,
               const std::shared_ptr<Sprite>& sprite, Vector2 anchor, Vector2 position, Vector2 size,
               ImageType type) {
  Image& image = UiRect(engine, parent, name, anchor, position, size).gameObject().AddComponent<Image>();
  image.sprite = sprite.get();
  image.type = type;
  return image;
}

}  // namespace scenes
