/*
 * Builds the tile grid and then walks a random path through it in timed steps. Start sizes the
 * table, fills it, picks the first cell and starts the coroutine, in that order, because each
 * stage reads what the one before left. Each step takes the head in selectedIndex, collects
 * candidates in neighbors, moves the head to an allowed one and appends it to paths, until
 * pathComplete ends the loop.
 */
#include "arenas/tiles.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "arenas/tile.h"
#include "platform/core/random.h"
#include "platform/core/scene_api.h"
#include "platform/core/transform.h"
#include "platform/math/quaternion.h"

using namespace platform;

Ref<Tiles> Tiles::instance;

namespace {
constexpr const char* kTileTag = "Tile";
constexpr int kTileLayer = 8;
constexpr Vector3 kGridEuler{-90, 0, -90};
}  // namespace

void Tiles::Awake() {
  instance = this;
}

void Tiles::Start() {
  // Negative sizes count as zero. The table needs its full size here because GenerateTile writes
  // by index and does not grow it.
  tiles.assign(static_cast<std::size_t>(std::max(rows, 0)),
               std::vector<Ref<GameObject>>(static_cast<std::size_t>(std::max(columns, 0))));
  SpawnGrid();
  InitializePath();
  StartCoroutine(PathGeneration(kPathDelay));
}

void Tiles::SpawnGrid() {
  const Vector3 origin = transform().position();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // A hair of height apart, so that the look-alike tops do not read as one printed sheet.
      const float j = Random::Range(-0.05f, 0.05f);
      GenerateTile(origin + Vector3{offset * static_cast<float>(r), j, offset * static_cast<float>(c)}, r, c);
    }
  }
  // The tiles are already children, so a change of rotation here swings the whole grid about this
  // object's position.
  transform().SetRotation(Quaternion::Euler(kGridEuler));
  if (tiles.empty()) return;
  // A grid narrower than the first seven collects what row 0 has.
  const int count = std::min(kStartingTiles, columns);
  for (int c = 0; c < count; ++c) startingTiles.push_back(tiles[0][static_cast<std::size_t>(c)]);
}

void Tiles::GenerateTile(Vector3 spawnPos, int x, int y) {
  // Built with the template's own rotation, then moved into place.
  GameObject& tile = Instantiate(tilePrefab);
  tile.transform().SetPosition(spawnPos);
  tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = tile;
  tile.SetName(fmt::format("X: {} Y: {}", x, y));
  tile.transform().SetParent(&transform(), true);
  if (Tile* behaviour = tile.GetComponent<Tile>()) behaviour->RandomizeTileColor();
  tile.SetTag(kTileTag);
  tile.SetLayer(kTileLayer);
}

void Tiles::InitializePath() {
  // Only the cell is recorded here; its tile gets the path flag in the first PathGeneration step.
  selectedIndex = {0, Random::Range(0, columns)};
  paths.push_back(selectedIndex);
}

Tile* Tiles::TileAt(GridCell cell) const {
  if (cell.x < 0 || cell.y < 0 || static_cast<std::size_t>(cell.x) >= tiles.size()) return nullptr;
  const auto& row = tiles[static_cast<std::size_t>(cell.x)];
  if (static_cast<std::size_t>(cell.y) >= row.size() || !row[static_cast<std::size_t>(cell.y)])
    return nullptr;
  return row[static_cast<std::size_t>(cell.y)]->GetComponent<Tile>();
}

bool Tiles::OnPath(GridCell cell) const {
  return std::find(paths.begin(), paths.end(), cell) != paths.end();
}

void Tiles::BoundCheck(int x, int y) {
  // Row 0 offers only the cell ahead, so the path has a single tile there. No branch offers the
  // row behind, so the head's row never falls.
  if (x == 0) {
    neighbors.push_back({x + 1, y});
  } else if (y == 0) {
    neighbors.push_back({x, 1});
    neighbors.push_back({x + 1, y});
  } else if (y == columns - 1) {
    neighbors.push_back({x, y - 1});
    neighbors.push_back({x + 1, y});
  } else {
    neighbors.push_back({x, y + 1});
    neighbors.push_back({x, y - 1});
    neighbors.push_back({x + 1, y});
  }
}

void Tiles::PathGeneration() {
  BoundCheck(selectedIndex.x, selectedIndex.y);
  if (neighbors.empty()) return;
  std::vector<GridCell> allowed;
  for (const GridCell& cell : neighbors) {
    if (OnPath(cell)) continue;
    // Never beside a path tile of the row behind, unless that tile is the head itself.
    const GridCell behind{cell.x - 1, cell.y};
    // Example: with path (1,2), (1,3), (2,3) and the head at (2,3), cell (2,2) is refused because
    // (1,2) behind it is on the path, while (2,4) and (3,3) are allowed. The cell straight ahead
    // has the head behind it and so passes, which keeps the walk from getting stuck.
    if (behind == selectedIndex || !OnPath(behind)) allowed.push_back(cell);
  }
  if (allowed.empty()) return;
  selectedIndex = allowed[static_cast<std::size_t>(Random::Range(0, static_cast<int>(allowed.size())))];
  paths.push_back(selectedIndex);
  // Flags are set before the completion check below, since StartShake relies on them to leave path
  // tiles still. Going over the whole list also covers the starting cell.
  for (const GridCell& cell : paths) {
    if (Tile* tile = TileAt(cell)) tile->isTileOnPath = true;
  }
  for (const GridCell& cell : paths) {
    // With ten rows the path is complete on reaching row 9, after nine steps at the least.
    if (cell.x != rows - 1) continue;
    pathComplete = true;
    for (Tile* tile : FindObjectsOfType<Tile>()) tile->StartShake();
  }
}

Routine Tiles::PathGeneration(double delay) {
  while (!pathComplete) {
    // BoundCheck only appends, so candidates of the previous head have to go first.
    neighbors.clear();
    PathGeneration();
    co_await WaitForSeconds{delay};
  }
}
