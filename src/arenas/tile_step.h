#pragma once
// TileStep: tells the Tile on the same object when a character lands on it. A "Player" or "Bot" that
// walks or drops onto the tile's top calls TileTouched once per landing (brushing its side does not
// count); a tile that lights up or vanishes sounds it, and a tile that lights up shows `safeMark` (a
// pattern on its top), so that "safe" does not rest on colour alone.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Collider;
struct Collision;
}  // namespace platform
class Tile;

class TileStep : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioClip> safeSfx;
  platform::Ref<platform::AudioClip> vanishSfx;
  platform::Ref<platform::GameObject> safeMark;

  void Awake() override;
  void OnCollisionEnter(const platform::Collision& collision) override;
  void OnCollisionStay(const platform::Collision& collision) override;
  void OnCollisionExit(const platform::Collision& collision) override;

  // Whether a contact reads as a landing on the top face: some contact normal points down into
  // the tile (normals point from the other collider towards this one).
  static bool FromAbove(const platform::Collision& collision);

 private:
  void Landing(const platform::Collision& collision);

  platform::Ref<Tile> tile_;
  // The characters standing on the tile, each counted once until its contact ends. A contact
  // that begins on the side (a step up onto a tile a hair higher) counts once it reaches the top.
  std::vector<platform::Ref<platform::Collider>> standing_;
};
