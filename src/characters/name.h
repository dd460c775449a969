#pragma once
// Name: the floating name over a character's head. (First cut: the full tag replaces it.)

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class Name : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> nameText;
  void SetName(const std::string& newName) {
    if (nameText) nameText->text = newName;
  }
};
