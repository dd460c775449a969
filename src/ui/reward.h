#pragma once
// Reward: one day cell of the daily reward calendar. It carries the cell's texts and pictures for
// the calendar to show when its day is on offer, and writes its amount into its own label.

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

class Reward : public platform::Behaviour {
 public:
  // The cell's look while its day is on offer.
  platform::Ref<platform::Sprite> selectedSprite;
  // The large picture of this day's reward.
  platform::Ref<platform::Sprite> daySprite;
  platform::Ref<platform::Text> amountText;
  std::string amount;
  std::string skinOrCash;
  // Shown over the cell once its day has been claimed in the current cycle; may be empty.
  platform::Ref<platform::GameObject> claimedMark;

  void OnEnable() override;
};
