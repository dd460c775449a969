#pragma once
// CountDownText: the label an Animator's countdown drives. A clip event "Show <text>" shows that
// text and "Hide" hides it; while shown, the label pops from large to its size over the first
// part of the current state's clip and fades out over its end, so each number lands with a beat.

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/animator.h"
#include "platform/ui/text.h"

class CountDownText : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> label;
  platform::Ref<platform::Animator> animator;  // the one whose events arrive here
  float popScale = 1.8f;                       // the size a number arrives at, shrinking to 1
  float popShare = 0.3f;                       // share of the clip the shrink takes
  float fadeFrom = 0.75f;                      // share of the clip after which it fades

  void OnMessage(std::string_view method) override;
  void LateUpdate() override;
};
