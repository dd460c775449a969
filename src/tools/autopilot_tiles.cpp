// The autopilot on the hidden-path bridge. It sees what a player sees: tiles that light up when
// stepped on, tiles that vanish under a bot, and now and then a tile that shakes (which only a
// tile off the path does). It stands on the last tile it knows to be safe, thinks a moment, and
// tries the most promising unknown tile next to what it knows; a wrong guess drops it into the sea.

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <tuple>

#include "arenas/tile.h"
#include "arenas/tiles.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_system.h"
#include "tools/autopilot.h"

using namespace platform;

namespace tools {

namespace {
// How long it looks at the next tile before trying it, seconds: a moment, and more for every other
// tile that looks as good, up to a limit, times the round's patience (drawn per round).
constexpr double kThinkMin = 0.4;
constexpr double kThinkMax = 2.0;
constexpr double kThinkPerChoice = 6.0;
constexpr double kThinkLongest = 45.0;
constexpr double kPatienceMin = 0.3;
constexpr double kPatienceMax = 1.0;
// A shake is noticed on a tile at most this many rows ahead, with this chance per look.
constexpr int kNoticeRows = 5;
constexpr float kNoticeChance = 0.8f;
// Close enough to a cell's centre to turn towards the next one.
constexpr float kArrived = 0.18f;

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}
}  // namespace

Autopilot::Seen Autopilot::Bridge::At(int row, int column) const {
  if (row < 0 || row >= rows) return Seen::Safe;  // the platforms
  if (column < 0 || column >= columns) return Seen::Gone;
  return seen[static_cast<std::size_t>(row * columns + column)];
}

std::vector<std::pair<int, int>> Autopilot::Way(const Bridge& bridge, int row, int column, float pick,
                                                int* choices) {
  if (choices) *choices = 0;
  using Cell = std::pair<int, int>;
  const int rowsWithPlatforms = bridge.rows + 2;
  const auto index = [&](Cell c) {
    return static_cast<std::size_t>((c.first + 1) * bridge.columns + c.second);
  };
  const auto inside = [&](Cell c) {
    return c.first >= -1 && c.first <= bridge.rows && c.second >= 0 && c.second < bridge.columns;
  };
  if (bridge.columns <= 0 || !inside({row, column})) return {};
  std::vector<int> distance(static_cast<std::size_t>(rowsWithPlatforms * bridge.columns), -1);
  std::vector<Cell> parent(distance.size(), {0, 0});
  std::deque<Cell> queue{{row, column}};
  distance[index({row, column})] = 0;
  struct Candidate {
    Cell cell;
    Cell from;
    bool forward;
  };
  std::vector<Candidate> candidates;
  std::optional<Cell> finish;
  while (!queue.empty()) {
    const Cell at = queue.front();
    queue.pop_front();
    if (at.first == bridge.rows) {
      finish = at;
      break;
    }
    const int d = distance[index(at)];
    // Never back: the path never turns back either, so the way on is always ahead or beside.
    for (const Cell& next :
         {Cell{at.first + 1, at.second}, Cell{at.first, at.second - 1}, Cell{at.first, at.second + 1}}) {
      if (!inside(next) || distance[index(next)] >= 0) continue;
      const Seen seen = bridge.At(next.first, next.second);
      if (seen == Seen::Safe) {
        distance[index(next)] = d + 1;
        parent[index(next)] = at;
        queue.push_back(next);
      } else if (seen == Seen::Unknown) {
        candidates.push_back({next, at, next.first > at.first});
      }
    }
  }
  const auto back = [&](Cell end) {
    std::vector<Cell> way;
    for (Cell c = end; c != Cell{row, column}; c = parent[index(c)]) way.push_back(c);
    std::reverse(way.begin(), way.end());
    return way;
  };
  if (finish) return back(*finish);
  if (candidates.empty()) return {};
  // A tile seen lit that the known tiles do not lead to lies on the path too: the way goes towards
  // it.
  std::vector<Cell> litAhead;
  for (int r = 0; r < bridge.rows; ++r) {
    for (int c = 0; c < bridge.columns; ++c) {
      if (bridge.At(r, c) == Seen::Safe && distance[index({r, c})] < 0) litAhead.push_back({r, c});
    }
  }
  // Minus the steps to the nearest lit tile at or past the candidate's row; far below any such
  // count with none.
  const auto towardsLit = [&](Cell cell) {
    int nearest = -1000;
    for (const Cell& lit : litAhead) {
      if (lit.first < cell.first) continue;
      nearest = std::max(nearest, -(std::abs(lit.first - cell.first) + std::abs(lit.second - cell.second)));
    }
    return nearest;
  };
  // The tiles to choose from: those towards a lit tile ahead, else those next to the furthest row
  // walked to. Any of them may be the way on; a step forward is taken before one sideways.
  const auto key = [&](const Candidate& c) { return std::tuple{towardsLit(c.cell), c.from.first}; };
  const auto best =
      key(*std::max_element(candidates.begin(), candidates.end(),
                            [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); }));
  std::vector<const Candidate*> equal;
  for (const Candidate& c : candidates)
    if (key(c) == best) equal.push_back(&c);
  if (choices) *choices = static_cast<int>(equal.size());
  if (std::any_of(equal.begin(), equal.end(), [](const Candidate* c) { return c->forward; }))
    std::erase_if(equal, [](const Candidate* c) { return !c->forward; });
  // In the grid's order, so that the same pick names the same tile wherever the player stands.
  std::sort(equal.begin(), equal.end(),
            [](const Candidate* a, const Candidate* b) { return a->cell < b->cell; });
  const std::size_t chosen =
      std::min(equal.size() - 1,
               static_cast<std::size_t>(std::clamp(pick, 0.0f, 1.0f) * static_cast<float>(equal.size())));
  const Candidate& c = *equal[chosen];
  std::vector<Cell> way = c.from == Cell{row, column} ? std::vector<Cell>{} : back(c.from);
  way.push_back(c.cell);
  return way;
}

void Autopilot::StartCrossing(double now) {
  const Tiles* tiles = tiles_.get();
  bridge_ = {};
  if (!tiles) return;
  bridge_.rows = tiles->rows;
  bridge_.columns = tiles->columns;
  bridge_.seen.assign(static_cast<std::size_t>(std::max(0, tiles->rows * tiles->columns)), Seen::Unknown);
  standingOn_ = {-2, 0};
  trying_.reset();
  thinkUntil_ = now;
  patience_ = Draw(kPatienceMin, kPatienceMax);
  pick_ = static_cast<float>(Draw(0, 1));
}

void Autopilot::WatchBridge(int playerRow) {
  const Tiles* tiles = tiles_.get();
  if (!tiles) return;
  for (int r = 0; r < bridge_.rows && static_cast<std::size_t>(r) < tiles->tiles.size(); ++r) {
    const auto& row = tiles->tiles[static_cast<std::size_t>(r)];
    for (int c = 0; c < bridge_.columns && static_cast<std::size_t>(c) < row.size(); ++c) {
      Seen& seen = bridge_.seen[static_cast<std::size_t>(r * bridge_.columns + c)];
      const GameObject* object = row[static_cast<std::size_t>(c)].get();
      if (!object || !object->activeSelf()) {
        seen = Seen::Gone;
        continue;
      }
      const Tile* tile = object->GetComponent<Tile>();
      if (!tile || seen != Seen::Unknown) continue;
      if (tile->isSafe) {
        seen = Seen::Safe;
      } else if (tile->tileShaked && r >= playerRow && r <= playerRow + kNoticeRows &&
                 Chance(kNoticeChance)) {
        seen = Seen::Shook;
      }
    }
  }
}

void Autopilot::SteerCrossing(double now) {
  auto& ui = engine_.GetOrAddSystem<UiSystem>();
  if (!player_) player_ = engine_.FindWithTag("Player");
  const Tiles* tiles = tiles_.get();
  if (!player_ || !player_->activeInHierarchy() || !tiles || bridge_.columns <= 0) return;
  const Vector3 origin = tiles->transform().position();
  const float offset = tiles->offset;
  const Vector3 at = player_->transform().position();
  const auto centre = [&](std::pair<int, int> cell) {
    return Vector3{origin.x + offset * static_cast<float>(cell.first), at.y,
                   origin.z + offset * static_cast<float>(cell.second)};
  };
  const std::pair<int, int> here{
      std::clamp(static_cast<int>(std::lround((at.x - origin.x) / offset)), -1, bridge_.rows),
      std::clamp(static_cast<int>(std::lround((at.z - origin.z) / offset)), 0, bridge_.columns - 1)};
  if (here.first >= bridge_.rows) {
    // Over the finish platform: straight on into the goal.
    ui.SetJoystick(1, 0);
    return;
  }
  if (here != standingOn_) {
    standingOn_ = here;
    thinkUntil_ = now + Draw(kThinkMin, kThinkMax);
    pick_ = static_cast<float>(Draw(0, 1));
  }
  if (now >= nextLook_) {
    nextLook_ = now + Draw(habits_.lookMin, habits_.lookMax);
    WatchBridge(here.first);
  }
  // A tile being tried is walked onto to the end, unless it is seen to go first.
  if (trying_ && (*trying_ == here || bridge_.At(trying_->first, trying_->second) != Seen::Unknown))
    trying_.reset();
  Vector3 goal = centre(here);
  if (trying_) {
    goal = centre(*trying_);
  } else {
    int choices = 0;
    const std::vector<std::pair<int, int>> way = Way(bridge_, here.first, here.second, pick_, &choices);
    const double wait =
        std::min(kThinkLongest, patience_ * kThinkPerChoice * static_cast<double>(std::max(0, choices - 1)));
    if (!way.empty()) {
      const bool unknown = bridge_.At(way.front().first, way.front().second) == Seen::Unknown;
      const bool centred = Vector3::Distance(Flat(at), Flat(centre(here))) < kArrived;
      // A tile is tried only from the middle of the cell beside it, once the thinking is done.
      if (!unknown) {
        goal = centre(way.front());
      } else if (centred && now >= thinkUntil_ + wait) {
        trying_ = way.front();
        goal = centre(way.front());
      }
    }
  }
  const Vector3 to = Flat(goal) - Flat(at);
  const float length = to.magnitude();
  if (length < 0.05f) {
    ui.SetJoystick(0, 0);
    return;
  }
  // Slower near the goal, so that the walk ends on the cell's middle rather than past it.
  const Vector3 stick = to.normalized() * std::clamp(length / 0.6f, 0.3f, 1.0f);
  ui.SetJoystick(stick.x, stick.z);
}

}  // namespace tools
