#pragma once
// ButtonWiggleAnimation: draws the eye to a reward button. The button pops in, then every few
// seconds it pulses twice and a shine stripe (a child of the button) sweeps across it, until the
// animation is stopped. Every tween runs on real time, so the button keeps moving while the game is
// paused; the waits between the steps run on game time.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/rect_transform.h"

class ButtonWiggleAnimation : public platform::Behaviour {
 public:
  platform::Ref<platform::RectTransform> shining;
  // Anchored x of the shine where a sweep starts and where it ends.
  float shiningMinPosX = -260;
  float shiningMaxPosX = 260;
  // Kept for the scene to say the button is a video offer; starting does not depend on it.
  bool startIfVideoAvailable = true;
  // False: the button keeps its scale and only the shine sweeps.
  bool isWigging = true;
  bool playOnStart = false;
  // Added to the pause at the head of each pass, seconds.
  float loopDelay = 0;
  bool animationStarted = false;

  void Start() override;
  void OnEnable() override;

  // Starts a new intro (and loop after it) unless the object is hidden; a second call runs a second
  // loop beside the first.
  void StartAnimation();
  // The loop ends at the head of its next pass; the shine is hidden and the scale back to 1 now.
  void StopAnimation();

 private:
  platform::Routine Intro();
  platform::Routine Loop();
  void Pulse();
  void Sweep();

  bool started_ = false;
};
