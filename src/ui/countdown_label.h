#pragma once
// CountdownLabel: the big "3, 2, 1, GO!" over the arena between the start button and the moment
// everybody may move, with a beep on each number, so that the wait reads as a countdown.

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

class CountdownLabel : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> label;
  platform::Ref<platform::AudioClip> beep;
  // May be empty: then the countdown shows at once.
  platform::Ref<platform::GameObject> waitFor;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnCountdownStarted();
  void OnGameStarted();
  platform::Routine Count();
  void Show(const char* text, platform::Color color);
  void Hide();
};
