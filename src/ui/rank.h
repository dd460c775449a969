#pragma once
// Rank: the rank ladder on the start screen of the sinking-floor arenas. Rank points are split into
// worlds of as many points as there are dots; the ladder shows the world's start and end trophies,
// lights one dot per point earned in it, and a new world changes the floor's colour theme.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

class Rank : public platform::Behaviour {
 public:
  platform::Ref<platform::Image> startTrophy;
  platform::Ref<platform::Image> endTrophy;
  platform::Ref<platform::Sprite> silverTrophySpr;
  platform::Ref<platform::Sprite> goldTrophySpr;
  platform::Ref<platform::Sprite> platinumTrophySpr;
  std::vector<platform::Ref<platform::Image>> dotsImages;
  platform::Ref<platform::Sprite> greenDot;

  void Start() override;

  void Init();
  void UpdateTrophy(int world);
  void UpdateDots(int world);
};
