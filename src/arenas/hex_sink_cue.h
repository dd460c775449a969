#pragma once
// HexSinkCue: the sound and the small effect of a tile that begins to sink, for one floor. Each
// frame it looks at its tiles' flags; a tile whose root has started to flatten plays the vanish
// sound of the scene's HexaManager and spawns `sinkFX` at its top through the FXManager.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

class Hex;

class HexSinkCue : public platform::Behaviour {
 public:
  std::vector<platform::Ref<Hex>> tiles;
  platform::Prefab sinkFX;
  // Tiles that begin to sink closer together than this share one sound: a crowd running over the
  // floor starts several a second, and one sound each would be a rattle.
  float soundGap = 0.12f;

  // After the routines of the frame, which flatten the tiles.
  void LateUpdate() override;

 private:
  std::vector<bool> cued_;
  double lastSound_ = -1e9;
};
