/*
 * Copies the camera's rotation onto the tag each frame and styles the tag by the object it hangs
 * under. The camera is looked up once, in Start; without one then, the tag keeps its own rotation.
 */
#include "characters/name.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

using namespace platform;

void Name::Start() {
  if (Camera* camera = Camera::main()) cameraTransformCashe = camera->transform();
}

// Late, so that the tag matches where the camera has been put this frame.
void Name::LateUpdate() {
  if (cameraTransformCashe) transform().SetRotation(cameraTransformCashe->rotation());
}

void Name::SetName(const std::string& newName) {
  if (nameText) nameText->text = newName;
  // Only the direct parent is checked, so the tag must be attached before its name is set.
  const Transform* carrier = transform().parent();
  auto* arrow = GetComponent<MeshRenderer>();
  if (carrier && carrier->gameObject().CompareTag("Player")) {
    if (nameText) nameText->outlineColor = blueColor;
    if (arrow) arrow->SetSharedMaterial(blueArrowMaterial);
    return;
  }
  // Draws 0 or 1, an even choice between blue and pink.
  const int pick = Random::Range(0, 2);
  if (nameText) nameText->outlineColor = pick == 0 ? blueColor : pinkColor;
  if (arrow) arrow->SetEnabled(false);
}
