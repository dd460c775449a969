/*
 * Turns a character's label with the camera and fills it with a given or a random name. Awake
 * reads the name setting once, so a later change does not reach a label that already exists.
 */
#include "characters/name_ui.h"

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "ui/ui_manager.h"

using namespace platform;

void NameUI::Awake() {
  if (GameManager::Instance) showName = GameManager::Instance->NamesOn();
  if (Camera* camera = Camera::main()) cameraTransform = camera->transform();
}

void NameUI::Update() {
  if (!showName || !cameraTransform) return;
  // Aims along the camera's forward, not at the camera, so that labels stay parallel to the screen
  // and their text is not mirrored.
  transform().LookAt(transform().position() + cameraTransform->forward(), cameraTransform->up());
}

void NameUI::UpdateName(const std::string& name) {
  if (Text* label = gameObject().GetComponentInChildren<Text>())
    label->text = showName ? name : std::string();
}

void NameUI::RandomizeName() {
  if (!nameText) return;
  const UIManager* hud = UIManager::instance.get();
  if (!showName || !hud || hud->names.empty()) {
    nameText->text.clear();
    return;
  }
  // The last entry, the piece after the file's final line break, is never drawn.
  const int count = static_cast<int>(hud->names.size());
  // The upper bound is exclusive: 5 entries give count - 1 = 4, so an index from 0 to 3.
  nameText->text = hud->names[static_cast<std::size_t>(Random::Range(0, count - 1))];
}
