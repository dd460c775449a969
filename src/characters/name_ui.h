#pragma once
// NameUI: the name over a character of the round-HUD arenas, a label on a small world-space canvas
// that faces the same way as the camera. Empty when name tags are off.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

class NameUI : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> cameraTransform;
  platform::Ref<platform::Text> nameText;
  bool showName = true;

  void Awake() override;
  void Update() override;

  void UpdateName(const std::string& name);
  // A random entry of the round HUD's names, never the last one.
  void RandomizeName();
};
