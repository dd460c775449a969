#pragma once
// Light: the scene's sun. A directional light shining along its object's forward, with the ambient
// fill that lifts the shadowed sides so nothing turns black.

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {

enum class LightType { Directional };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1.0f};         // warm sunlight
  float intensity = 1.0f;
  Color ambientColor{0.55f, 0.62f, 0.78f, 1.0f};  // cool sky fill
  bool shadows = true;

  // The way the light travels, in world space.
  Vector3 direction() const;
  // The first active, enabled directional light in creation order; null when none.
  static Light* main();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
