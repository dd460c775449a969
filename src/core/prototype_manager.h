#pragma once
// PrototypeManager: the round of the crown chase. At start it finds the bot brains and the
// participants, counts the bots and crowns one participant drawn at random. The round is won once
// no bot is left, lost when the player dies, and when time is up won if the player holds the
// crown and lost otherwise. RestartGame loads the boot scene, which comes back to the arena.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
}
class AIHexa;
class CatchCrown;

class PrototypeManager : public platform::Behaviour {
 public:
  static inline platform::Ref<PrototypeManager> instance;

  int botCounter = 0;
  platform::Ref<platform::GameObject> winPanel;
  platform::Ref<platform::GameObject> losePanel;
  std::vector<platform::Ref<AIHexa>> ais;
  std::vector<platform::Ref<CatchCrown>> participants;
  platform::Ref<CatchCrown> player;

  void Awake() override;
  void Start() override;
  void Update() override;

  void StartGame();
  void Win();
  void Lose();
  void WinCheck();
  void RestartGame();

  // The round's result: the first Win or Lose decides it, and later calls change nothing.
  bool decided() const { return decided_; }
  bool won() const { return decided_ && won_; }

 private:
  void Decide(bool won);
  // Every participant still in the round stands still behind the result panel and checks for the
  // crown no more; the player dances after a win.
  void StopEveryone();

  bool decided_ = false;
  bool won_ = false;
};
