#pragma once
// Tiles: the hidden-path arena's bridge. At start it lays out a grid of look-alike tiles (rows
// along world x, columns along world z) and then grows one hidden path through it, a cell every
// 0.1 s, from a random cell of row 0 to the far row; once the path is complete, every tile off it
// starts its hint shake.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/prefab.h"
#include "platform/core/routine.h"
#include "platform/math/vector3.h"

// A grid cell: x is the row, y the column.
struct GridCell {
  int x = 0;
  int y = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class Tile;

class Tiles : public platform::Behaviour {
 public:
  static platform::Ref<Tiles> instance;
  // How many tiles of row 0 are collected into startingTiles.
  static constexpr int kStartingTiles = 7;
  // Seconds between two steps of the path.
  static constexpr double kPathDelay = 0.1;

  int rows = 10;
  int columns = 7;
  // Indexed [row][column]; made at start.
  std::vector<std::vector<platform::Ref<platform::GameObject>>> tiles;
  float offset = 1.6f;
  platform::Prefab tilePrefab;
  GridCell selectedIndex;
  std::vector<GridCell> paths;
  std::vector<GridCell> neighbors;
  bool pathComplete = false;
  std::vector<platform::Ref<platform::GameObject>> startingTiles;

  void Awake() override;
  void Start() override;

  void SpawnGrid();
  void GenerateTile(platform::Vector3 spawnPos, int x, int y);
  void InitializePath();
  // One step of the path: the head's candidates, one of the allowed ones chosen at random.
  void PathGeneration();
  // Appends the candidate cells of a head at (x, y) to neighbors.
  void BoundCheck(int x, int y);

  bool OnPath(GridCell cell) const;
  // The Tile at a cell of the grid; none outside it or where the grid has no tile.
  Tile* TileAt(GridCell cell) const;

 private:
  platform::Routine PathGeneration(double delay);
};
