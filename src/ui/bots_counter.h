#pragma once
// BotsCounter: "12 left" beside a bot icon at the top of the screen while a round is on, counting
// down as bots drop out, with a short "+1" pop for each one gone, so the player sees the round
// move towards its end.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class BotsCounter : public platform::Behaviour {
 public:
  // The icon and the number together, shown only during the countdown and the game.
  platform::Ref<platform::GameObject> counter;
  platform::Ref<platform::Text> label;
  platform::Ref<platform::Text> pop;
  float popSeconds = 0.8f;

  void Start() override;
  void LateUpdate() override;

 private:
  void HidePop();
  int shownLeft_ = -1;
};
