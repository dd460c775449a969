#pragma once
// ADManager: counts the finished rounds of the round HUD, across restarts of the app, and at the
// end of every third one has the HUD present the session-ad offer instead of the plain restart.

#include "platform/core/component.h"
#include "platform/core/object.h"

class ADManager : public platform::Behaviour {
 public:
  static platform::Ref<ADManager> instance;
  // The offer comes this long after the round's result.
  static constexpr float kOfferDelay = 1;

  // Finished rounds since the last offer, 0 to 2; stored as "GAME_SESSION".
  int gameSession = 0;

  void Awake() override;
  void UpdateGameSession();
};
