#pragma once
// Camera: a perspective view of the scene. The active one tagged "MainCamera" is the main camera;
// drawing comes from the renderer, this is the model it reads.

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace platform {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  // Below this width-to-height ratio (a portrait window) the view keeps the width it has at this
  // ratio and grows taller instead, so that a narrow window sees as far to the sides as a square
  // one; 0 keeps `fieldOfView` at every ratio. Tweens of `fieldOfView` scale the result alike.
  float holdWidthBelowAspect = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  // The sky fades from the background colour overhead to the horizon colour, which is also the
  // colour far things fade to in the fog.
  Color backgroundColor{0.31f, 0.64f, 1.0f, 1.0f};
  static constexpr Color kDefaultHorizonColor{189 / 255.0f, 227 / 255.0f, 1.0f, 1.0f};  // #BDE3FF
  Color horizonColor = kDefaultHorizonColor;

  // The vertical field of view drawn in a window of this width-to-height ratio, in degrees.
  float VerticalFieldOfView(float aspect) const;

  // The first active, enabled camera tagged "MainCamera", in creation order; null when none.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
