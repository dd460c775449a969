#pragma once
// HexWrapper: a level-building aid run by scene code while a floor is put together, never during
// play. Wrap puts one copy of hexPrefab, as a child of the wrapper's object, at the world position
// of every active object named like "Hex_Purple" whose parent is named like "Purple_Hex".

#include "platform/core/component.h"
#include "platform/core/prefab.h"

class HexWrapper : public platform::Behaviour {
 public:
  platform::Prefab hexPrefab;

  // Returns how many tiles it placed.
  int Wrap();
};
