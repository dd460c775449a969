#pragma once
// RankLine: the line of the win panel that says what the win earned on the rank ladder and where
// the player stands on it, "+1 rank · Silver 3/7".

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

class RankLine : public platform::Behaviour {
 public:
  // What one won round adds to the rank.
  int earned = 1;
  platform::Ref<platform::Text> label;

  // The line for a player holding `rank` points after earning `earned` of them; the top tier,
  // Challenger, has no next tier and counts its points on.
  static std::string Describe(int rank, int earned);

  void LateUpdate() override;

 private:
  int shownRank_ = -1;
};
