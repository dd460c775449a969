#pragma once
// Autopilot: plays like a player would, for demos, soak tests and benchmarks. On the arena cards it
// picks the card of the arena chosen last (the first card when none was). In the kick-them-off
// flow it presses start, steers the player at the nearest bot from the middle's side so that its
// kicks send bots outwards, and presses continue on the result panel. On a sinking floor it presses
// the HUD's start, turns the always-running player toward live tiles away from holes and the rim,
// picking up a power-up when one lies near its way, and presses restart or continue; the
// session-ad offer's video it watches when one is loaded, else it says no thanks. In the crown
// chase it runs at the holder while it has no crown, runs from the nearest chaser while it has it,
// keeping to the floor either way, and presses the result panel's restart. On the hidden-path
// bridge it crosses by trying tiles, remembering which it has seen light up, vanish or shake, and
// never knowing more than that. Like a person at the
// stick it errs (see Habits), with every slip drawn from the engine's seeded generator, so it
// loses some rounds and a seed replays the same ones. What it watches is found once when a scene
// loads (the panels, the roster) or when the round starts (the bots), not every frame. A house ad
// on screen it watches to the end and closes once the close button shows.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/math/vector3.h"

class ArenaCards;
class BotsManager;
class CatchCrown;
class CrownResult;
class Hex;
class PrototypeManager;
class Loose;
class Menu;
class Rate;
class Tiles;
class UIManager;
class Win;
class WatchAdReward;
namespace platform {
class GameObject;
class HouseAdPlatform;
class UiSystem;
}

namespace tools {

// How the autopilot errs. It only ever moves the stick, so the same slips happen on any island.
// Chances are per look at the island unless said otherwise; lengths are seconds of game time. The
// defaults lose about half the rounds of the classic arena, most of them to over-steer.
struct Habits {
  // Reaction time: the stick keeps its last direction between two looks.
  double lookMin = 0.12;
  double lookMax = 0.3;
  // Hesitation: the stick is let go for a moment.
  float hesitateChance = 0.02f;
  double hesitateMin = 0.3;
  double hesitateMax = 0.9;
  // A slip of the thumb: a short walk in a random direction.
  float wrongWayChance = 0.01f;
  double wrongWayMin = 0.2;
  double wrongWayMax = 0.5;
  // Over-steer: where the chase would take it past the safe ring, it keeps going instead of
  // turning back. Drawn once per visit to the ring (a calm spell follows every draw); a long one
  // runs off the edge.
  float overSteerChance = 0.12f;
  double overSteerMin = 0.3;
  double overSteerMax = 1.3;
  double rimCalm = 3;
  // Mis-aimed kicks: per chosen bot, the chance to walk straight at it instead of round to the
  // middle's side, so the kick sends it sideways or inwards rather than off the island.
  float sloppyChance = 0.3f;
  // Showing off: holding the crown, it stops running from the chasers for a while, like a player
  // admiring the crown or watching the clock, and they may catch it up.
  float dawdleChance = 0.03f;
  double dawdleMin = 1.0;
  double dawdleMax = 2.5;

  // Looks every frame, never slips and draws no random numbers; tests turn single slips on from it.
  static Habits Flawless() {
    return {.lookMin = 0,
            .lookMax = 0,
            .hesitateChance = 0,
            .wrongWayChance = 0,
            .overSteerChance = 0,
            .sloppyChance = 0,
            .dawdleChance = 0};
  }
};

class Autopilot final : public platform::EngineSystem {
 public:
  // The slips draw from a generator of the autopilot's own, seeded from the run's seed: the game's
  // generator then draws the same numbers whether a person, the autopilot or a replay plays.
  explicit Autopilot(platform::Engine& engine, Habits habits = {}, std::uint64_t seed = 1);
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

  // A tile of a sinking floor as the runner sees it: where it stands, whether it is resting, and
  // how much of its height it still has (1 standing, 0.025 sunk).
  struct FloorTile {
    float x = 0;
    float z = 0;
    bool live = true;
    float height = 1;
  };
  // A sinking floor: its tiles, which cells touch (neighbours) and which lie within two cells
  // (around), its middle and the distance from the middle to its farthest tile.
  struct Floor {
    std::vector<FloorTile> tiles;
    std::vector<std::vector<int>> neighbours;
    std::vector<std::vector<int>> around;
    platform::Vector3 centre;
    float radius = 0;
    float tileRadius = 1;  // half the distance between neighbouring centres
    static Floor Of(std::vector<FloorTile> tiles, platform::Vector3 centre);
  };
  // The turn (-1 left .. 1 right) for a runner at `at` heading `yawDegrees` on the floor. It heads
  // for the best resting tile it can reach over resting tiles (the touched tile it stands by still
  // holds a moment): open floor around it, away from the rim and from `others` (characters, who
  // kick), not far, and near any of `lures` (pickups); and steers toward the second tile on the
  // way. With no such tile it takes the heading with the longest run of standing floor ahead.
  static float Turn(platform::Vector3 at, float yawDegrees, const Floor& floor,
                    const std::vector<platform::Vector3>& others = {},
                    const std::vector<platform::Vector3>& lures = {});

  // The crown chase's stick for a player at `at` on a floor of tiles centred at `tiles` (x and z;
  // a point is on the floor within `tileRadius` of one). Without the crown it runs at `holder`;
  // with it (`holding`), away from the chasers near it, toward open floor. Either way it picks,
  // of sixteen headings, the best one whose next two units stay on the floor, and with none
  // heads for the middle `centre`. Length 1.
  static platform::Vector3 ChaseStick(platform::Vector3 at, bool holding, platform::Vector3 holder,
                                      const std::vector<platform::Vector3>& chasers,
                                      const std::vector<platform::Vector3>& tiles, float tileRadius,
                                      platform::Vector3 centre);

 private:
  // An ad on screen: it is watched to the end and closed once its close button shows. True while
  // one is up, and nothing else is pressed then.
  bool WatchAd(platform::UiSystem& ui);
  void ReadHud(platform::UiSystem& ui, double now);
  // Answers the rate prompt when it shows: YES, then LATER. True while it shows.
  bool AnswerRatePrompt(platform::UiSystem& ui, double now);
  void ReadChase(platform::UiSystem& ui, double now);
  void SteerRunner(platform::UiSystem& ui, double now);
  void Press(const char* what);
  void SteerPlayer();
  // The stick for this look: the plan, unless a slip takes over.
  platform::Vector3 Look(platform::Vector3 at, platform::Vector3 centre, platform::GameObject* target,
                         double now);
  double Draw(double min, double max);
  bool Chance(float chance);

  platform::Engine& engine_;
  Habits habits_;
  platform::RandomGenerator random_;
  double screenSince_ = -1;
  int screen_ = -1;
  bool wasPlaying_ = false;
  bool sceneSeen_ = false;
  platform::Ref<Menu> menu_;
  // The boot scene's arena cards: it picks the remembered (or first) card once it has read them.
  platform::Ref<ArenaCards> cards_;
  // The rate prompt, answered like a player who likes the game but rates later.
  platform::Ref<Rate> rate_;
  double rateSince_ = -1;
  platform::Ref<Win> win_;
  platform::Ref<Loose> lose_;
  platform::Ref<BotsManager> roster_;
  // The player is made again when its skin changes, so an empty reference is looked up anew.
  platform::Ref<platform::GameObject> player_;
  // In creation order, so that the nearest of two at the same distance is always the same one.
  std::vector<platform::Ref<platform::GameObject>> bots_;
  // The slips' state, reset when a round starts.
  platform::Vector3 stick_;
  double nextLook_ = 0;
  double slipUntil_ = 0;  // a hesitation, wrong way or over-steer holds the stick until then
  double rimCalmUntil_ = 0;
  platform::Ref<platform::GameObject> target_;  // the bot of the current approach
  bool sloppy_ = false;
  // The sinking floor's HUD, tiles and middle, found when its scene loads.
  platform::Ref<UIManager> hud_;
  platform::Ref<WatchAdReward> offer_;  // the session-ad offer, whose video it takes when one is loaded
  platform::HouseAdPlatform* houseAds_ = nullptr;  // the desktop's house ads, when the engine has them
  std::vector<platform::Ref<Hex>> hexes_;
  Floor floor_;
  float turn_ = 0;
  std::vector<platform::Vector3> others_;  // where the bots stand, at the last look
  std::vector<platform::Vector3> lures_;   // where the pickups wait, at the last look
  // The crown chase's round, its result panels, the floor's tiles and middle, found when its
  // scene loads.
  platform::Ref<PrototypeManager> chase_;
  platform::Ref<CrownResult> chaseResult_;
  std::vector<platform::Vector3> chaseTiles_;
  float chaseTileRadius_ = 1;
  platform::Vector3 chaseCentre_;

  // The hidden-path bridge (autopilot_tiles.cpp): what it has seen of each tile, by row and column.
 public:
  enum class Seen { Unknown, Safe, Gone, Shook };
  struct Bridge {
    int rows = 0;
    int columns = 0;
    std::vector<Seen> seen;  // rows x columns
    Seen At(int row, int column) const;
  };
  // The cells, from the one the player stands on (row -1 is the start platform, row `rows` the
  // finish, both solid everywhere), that lead to the tile to try next, or to the finish when a
  // seen way reaches it: steps between neighbouring cells, over tiles seen lit. The last cell is
  // the tile to try unless the way reaches the finish. The tiles to choose from are those towards
  // the nearest lit tile ahead that the known tiles do not lead to, else those beside the furthest
  // row walked to; a step forward goes before one sideways, and `pick` (0 to 1) chooses among the
  // rest in the grid's order. `choices` tells how many tiles there were to choose from.
  static std::vector<std::pair<int, int>> Way(const Bridge& bridge, int row, int column, float pick = 0,
                                              int* choices = nullptr);

 private:
  void StartCrossing(double now);
  void SteerCrossing(double now);
  void WatchBridge(int playerRow);
  platform::Ref<Tiles> tiles_;
  Bridge bridge_;
  std::pair<int, int> standingOn_{-2, 0};
  std::optional<std::pair<int, int>> trying_;  // the unknown tile it has set off for
  double thinkUntil_ = 0;
  double patience_ = 1;
  float pick_ = 0;  // drawn once per tile tried
};

}  // namespace tools
