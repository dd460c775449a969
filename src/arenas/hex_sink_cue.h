#pragma once
// HexSinkCue: the cues of the tiles of one floor going down. Each frame it looks at its tiles'
// flags. A tile that has been touched and waits before sinking shakes and ticks: its pillar is
// drawn by a look-alike child that wobbles round the resting place, while the tile object itself
// (its collider, its Hex, its root's scale) stays exactly where it is. A tile whose root has
// started to flatten stops shaking, plays the vanish sound of the scene's HexaManager and spawns
// `sinkFX` at its top through the FXManager.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"

class Hex;
namespace platform {
class GameObject;
class MeshRenderer;
}  // namespace platform

class HexSinkCue : public platform::Behaviour {
 public:
  std::vector<platform::Ref<Hex>> tiles;
  platform::Prefab sinkFX;
  // Tiles that begin to sink closer together than this share one sound: a crowd running over the
  // floor starts several a second, and one sound each would be a rattle.
  float soundGap = 0.12f;

  // The tick of a tile that is about to go, played once when its wait begins, quietly: a crowd
  // touches many tiles in a second, and at most `maxWarningSounds` of them sound at once.
  platform::Ref<platform::AudioClip> warningSfx;
  float warningVolume = 0.45f;
  int maxWarningSounds = 3;
  // The wobble of a waiting tile: side to side up to this far (world units, growing over the wait
  // from a third of it) and a twist about the tile's axis up to this many degrees.
  float shakeReach = 0.09f;
  float shakeTwist = 4.0f;

  // After the routines of the frame, which flatten the tiles.
  void LateUpdate() override;

  // The child that draws tile i while it shakes; null until its first shake.
  platform::GameObject* ShakeLook(std::size_t i) const;

 private:
  enum class Phase { Resting, Waiting, Going };
  struct TileCue {
    Phase phase = Phase::Resting;
    double since = 0;
    platform::Ref<platform::GameObject> look;
  };
  void BeginWarning(std::size_t i, Hex& hex, double now);
  void EndWarning(TileCue& cue, Hex& hex);
  void PlayWarning(double now);

  std::vector<TileCue> cues_;
  std::vector<double> warningStarts_;
  double lastSound_ = -1e9;
};
