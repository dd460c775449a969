#pragma once
// KickSound: on a character's model beside Kick; the kick animation's strike event also calls it,
// so that the player's kicks land with a thud.

#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class KickSound : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioClip> clip;
  void OnMessage(std::string_view method) override;
};
