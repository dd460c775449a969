#pragma once
// FallTracker: who sent each bot off the floor. The player's strikes (kicks, shots) mark the bot
// they touch; when a bot falls out, the fall counts for the player if the last mark is recent
// enough, and as the bot's own otherwise. The round log reads the falls; nothing in the game does.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/engine_system.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

class FallTracker final : public platform::EngineSystem {
 public:
  // How long a strike of the player's still counts when the bot it touched falls out: the push
  // carries a bot to the edge within about a second and a half (the kick's impulse fades at five
  // per second), and the drop from the floor to the height where a character is out is longest in
  // the classic arena, a little over two seconds down to -70. Kicked bots there are out 2.1 to
  // 3.6 s after the kick; on the hexagons, whose out height is just below the floor, within 2 s.
  // Four seconds takes in those, and leaves out a bot that shook off the kick and walked off later.
  static constexpr double kStrikeWindowSeconds = 4.0;

  struct Fall {
    double time = 0;  // game time (scaled) of the fall
    // Seconds since the player's last strike on the bot, when there was one.
    std::optional<double> sinceStrike{};
    bool byPlayer = false;
  };

  FallTracker() = default;
  explicit FallTracker(platform::Engine&) {}

  // The player's kick, push or shot touched this bot now. Both calls go to the current engine's
  // tracker, made on first use.
  static void NoteStrike(const platform::GameObject& bot);
  // This bot is out.
  static void NoteFall(const platform::GameObject& bot);

  // The bots of the last scene are gone, and their strikes with them.
  void SceneLoaded(int buildIndex) override;

  void Strike(std::uint64_t botId, double now);
  void Fell(std::uint64_t botId, double now);

  // Every fall since the engine began, in order.
  const std::vector<Fall>& falls() const { return falls_; }

 private:
  std::unordered_map<std::uint64_t, double> lastStrike_;
  std::vector<Fall> falls_;
};
