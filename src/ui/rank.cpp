/*
 * Turns the rank points into a world and a level within it, and picks the trophies, dots and floor
 * theme from them. Init works out the world once and hands it to the trophy and dot updates; the
 * points come from GameManager when there is one, otherwise from the stored "Rank".
 */
#include "ui/rank.h"

#include <string>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_api.h"
#include "ui/ui_manager.h"

using namespace platform;

namespace {

void ChangeTheme(int val) {
  if (UIManager::instance) UIManager::instance->ChangeTheme(val);
}

}  // namespace

void Rank::Start() {
  Init();
}

void Rank::Init() {
  // Without dots there is nothing to light, and the division below would be by zero.
  if (dotsImages.empty()) return;
  const int points = GameManager::Instance ? GameManager::Instance->Rank() : Prefs::GetInt("Rank", 0);
  const int world = static_cast<int>(static_cast<float>(points) / static_cast<float>(dotsImages.size()));
  UpdateTrophy(world);
  UpdateDots(world);
}

// World 0 matches no branch and keeps the sprites the images already have; from world 3 on there
// is no further trophy, so the end one is hidden.
void Rank::UpdateTrophy(int world) {
  auto set = [](const Ref<Image>& image, const Ref<Sprite>& sprite) {
    if (image) image->sprite = sprite;
  };
  if (world == 1) {
    set(startTrophy, silverTrophySpr);
    set(endTrophy, goldTrophySpr);
  } else if (world == 2) {
    set(startTrophy, goldTrophySpr);
    set(endTrophy, platinumTrophySpr);
  } else if (world >= 3) {
    set(startTrophy, platinumTrophySpr);
    if (endTrophy) endTrophy->gameObject().SetActive(false);
  }
}

void Rank::UpdateDots(int world) {
  if (world >= 5 || world < 0) return;
  const int points = GameManager::Instance ? GameManager::Instance->Rank() : Prefs::GetInt("Rank", 0);
  int level = 0;
  switch (world) {
    case 0:
      Debug::Log("world 0");
      level = points;
      break;
    case 1:
      Debug::Log("world 1");
      // The offsets 5, 10 and 15 are the first points of worlds 1 to 3 when there are five dots;
      // another dot count needs other offsets.
      level = points - 5;
      ChangeTheme(1);
      break;
    case 2:
      Debug::Log("world 2");
      level = points - 10;
      ChangeTheme(2);
      break;
    case 3:
      Debug::Log("world 3");
      level = points - 15;
      ChangeTheme(0);
      break;
    default:
      level = 0;
      break;
  }
  Debug::Log("levelIndex " + std::to_string(level));
  for (std::size_t i = 0; i < dotsImages.size(); ++i) {
    // The comparison includes the level itself: 7 points over five dots give world 1, level 2, and
    // light dots 0, 1 and 2.
    if (static_cast<int>(i) <= level && dotsImages[i]) dotsImages[i]->sprite = greenDot;
  }
}
