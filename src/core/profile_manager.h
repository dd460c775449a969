#pragma once
// ProfileManager: the player's coin balance, loaded from the stored settings and written back on
// every change.

#include "platform/core/component.h"
#include "platform/core/object.h"

class ProfileManager : public platform::Behaviour {
 public:
  static platform::Ref<ProfileManager> instance;

  int cash = 0;

  void Awake() override;
  // Adds, or with a negative value subtracts, coins; there are no bounds.
  void AddCash(int value);
};
