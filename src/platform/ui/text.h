#pragma once
// Text: a label drawn in its rect (DejaVu Sans Bold), with an optional outline so that white text
// reads over the bright scene. Labels take no taps unless asked, so a label on a button leaves
// the tap to the button.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;  // UTF-8
  // In canvas units (reference pixels); times RectTransform::canvasScale().y and the canvas's
  // scale factor on screen.
  float fontSize = 48.0f;
  // Above 0: a label enlarged past its layout's size may shrink back as far as this when its
  // lines would not fit its rect at fontSize.
  float minFontSize = 0.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color outlineColor{0.102f, 0.102f, 0.180f, 1.0f};  // #1A1A2E
  // Outline thickness in canvas units; 0 draws none.
  float outlineWidth = 0.0f;
};

}  // namespace platform
