#pragma once
// CrownResult: the crown chase's result panels' restart button. It credits the round once (100 coins
// and one rank point after a win, 50 coins after a loss, as the other arenas' rounds do) and then
// restarts through the round's manager.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class Button;
class GameObject;
}  // namespace platform

class CrownResult : public platform::Behaviour {
 public:
  static constexpr int kWinCoins = 100;
  static constexpr int kLoseCoins = 50;

  platform::Ref<platform::GameObject> winPanel;
  platform::Ref<platform::Button> winRestartBtn;
  platform::Ref<platform::GameObject> losePanel;
  platform::Ref<platform::Button> loseRestartBtn;

  void OnEnable() override;
  void OnDisable() override;
  void Restart();

 private:
  bool credited_ = false;
};
