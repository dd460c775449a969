#pragma once
// Tile: one tile of the hidden-path bridge. It draws its colour from a palette of look-alikes;
// stepped on, a path tile lights up in `safeTile` and any other tile is gone at once. Once the path
// is complete, a tile off it gives itself away with a short shake every 15 to 44 s.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/color.h"

namespace platform {
class MeshRenderer;
}

class Tile : public platform::Behaviour {
 public:
  bool isTileOnPath = false;
  std::vector<platform::Color> colors;
  platform::Color safeTile;
  platform::Ref<platform::MeshRenderer> renderer;
  bool tileShaked = false;
  bool isSafe = false;

  void OnEnable() override;

  void TileTouched();
  void RandomizeTileColor();
  void StartShake();

 private:
  platform::Routine ShakeDelay(double delay);
  platform::Routine Shake(float dur, float mag);
  void SetColor(platform::Color color);
};
