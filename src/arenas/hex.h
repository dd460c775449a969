#pragma once
// Hex: one hexagon tile of a sinking floor. The tile is two objects: the root, whose scale this
// component animates, and its child carrying Hex, the tile's renderer and its collider. A "Player"
// or "Bot" standing on a resting tile while the round runs starts the cycle: wait 1 s, flatten the
// root to 2.5 % of its height, stay down 3 to 5 s, grow back. While the cycle runs the tile's own
// copy of its material fades toward `color` once per frame.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {
class MeshRenderer;
struct Collision;
}  // namespace platform

class Hex : public platform::Behaviour {
 public:
  platform::Vector3 baseScale;
  platform::Vector3 targetScale;
  float scaleSize = 0.025f;
  float speed = 1;
  bool isDisappearing = false;
  platform::Ref<platform::MeshRenderer> renderer;
  float lerpTime = 0.125f;
  platform::Color color;
  platform::Color startColor;
  bool gameStarted = false;

  void Start() override;
  void Update() override;
  void OnCollisionStay(const platform::Collision& collision) override;

  void OnGameStarted();
  void OnGameEnd();

 private:
  platform::Routine Disappear();
  platform::Routine Appear();
};
