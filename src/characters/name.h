#pragma once
// Name: the floating name tag over a character's head, kept parallel to the screen. The player's
// tag is blue with an arrow pointing at the character; a bot's is blue or pink, without the arrow.

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/transform.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/ui/text.h"

class Name : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> nameText;
  platform::Color blueColor;
  platform::Color pinkColor;
  std::shared_ptr<platform::Material> blueArrowMaterial;
  // Kept for a pink arrow; bots' tags show none.
  std::shared_ptr<platform::Material> pinkArrowMaterial;
  platform::Ref<platform::Transform> cameraTransformCashe;

  // Shows the name and colours the tag for whoever carries it.
  void SetName(const std::string& newName);

  void Start() override;
  void LateUpdate() override;
};
