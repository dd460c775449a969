#pragma once
// HexaManager: holds the sound of a vanishing tile, for scene objects or animations to play.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class HexaManager : public platform::Behaviour {
 public:
  static platform::Ref<HexaManager> Instance;

  platform::Ref<platform::AudioClip> hexDissapearSfx;  // the design's spelling, kept on purpose

  void Awake() override;
  // Plays hexDissapearSfx once at full volume through the audio manager.
  void PlayDissapearSfx();
};
