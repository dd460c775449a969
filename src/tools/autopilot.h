#pragma once
// Autopilot: plays the kick-them-off flow like a player would, for demos, soak tests and
// benchmarks: presses start, steers the player at the nearest bot from the middle's side so that
// its kicks send bots outwards, and presses continue on the result panel. What it watches is found
// once when a scene loads (the panels, the roster) or when the round starts (the bots), not every
// frame.

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/math/vector3.h"

class BotsManager;
class Loose;
class Menu;
class Win;
namespace platform {
class GameObject;
}

namespace tools {

class Autopilot final : public platform::EngineSystem {
 public:
  explicit Autopilot(platform::Engine& engine) : engine_(engine) {}
  // Before the UI system reads its forced joystick and delivers clicks.
  int order() const override { return static_cast<int>(platform::SystemOrder::Input) + 10; }
  void ReadInput() override;
  void SceneLoaded(int buildIndex) override;

  // How long a screen shows before the autopilot presses on, like a player reading it.
  static constexpr double kReadSeconds = 1.2;
  // The player keeps this far inside the island's rim.
  static constexpr float kSafeRadius = 6.8f;

  // Where the stick points for a player at `player` going for a bot at `bot` on an island whose
  // middle is `centre`: x is the horizontal axis, z the vertical one; length 1 or 0.
  static platform::Vector3 Steer(platform::Vector3 player, platform::Vector3 bot, platform::Vector3 centre);

 private:
  void Press(const char* what);
  void SteerPlayer();

  platform::Engine& engine_;
  double screenSince_ = -1;
  int screen_ = -1;
  bool wasPlaying_ = false;
  bool sceneSeen_ = false;
  platform::Ref<Menu> menu_;
  platform::Ref<Win> win_;
  platform::Ref<Loose> lose_;
  platform::Ref<BotsManager> roster_;
  // The player is made again when its skin changes, so an empty reference is looked up anew.
  platform::Ref<platform::GameObject> player_;
  // In creation order, so that the nearest of two at the same distance is always the same one.
  std::vector<platform::Ref<platform::GameObject>> bots_;
};

}  // namespace tools
