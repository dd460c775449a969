#include "ui/skin.h"

#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "content/skin_art.h"
#include "platform/core/scene_api.h"

using namespace platform;

namespace {

struct Offer {
  int cost;
  SkinType type;
};

// Price and rarity of each look of content::SkinLooks(), in the same order: the plain colours are
// cheap, the looks with a whole new head (horns, a helmet, a crown) are the prizes.
constexpr std::array<Offer, 20> kOffers{{
    {100, SkinType::Uncommon},  // blue_buddy
    {150, SkinType::Uncommon},  // bandit
    {150, SkinType::Uncommon},  // pink_pop
    {200, SkinType::Uncommon},  // orange_zest
    {250, SkinType::Uncommon},  // purple_party
    {400, SkinType::Rare},      // teal_ninja
    {250, SkinType::Uncommon},  // sunny_sprout
    {400, SkinType::Rare},      // snow_bunny
    {450, SkinType::Rare},      // lava_gent
    {450, SkinType::Rare},      // slime_hero
    {500, SkinType::Rare},      // kitty
    {750, SkinType::Epic},      // zombie
    {750, SkinType::Epic},      // little_devil
    {900, SkinType::Epic},      // viking
    {900, SkinType::Epic},      // space_alien
    {1200, SkinType::Epic},     // royal
    {100, SkinType::Uncommon},  // stickman_white
    {200, SkinType::Uncommon},  // stickman_red
    {300, SkinType::Rare},      // stickman_green
    {300, SkinType::Rare},      // stickman_orange
}};

}  // namespace

std::vector<Skin> SkinCatalogue(Engine& engine) {
  const auto& looks = content::SkinLooks();
  const auto sticks = content::StickmanMaterials(engine);
  std::vector<Skin> skins;
  std::size_t stick = 0;
  for (std::size_t i = 0; i < looks.size() && i < kOffers.size(); ++i) {
    const bool isStick = looks[i].figure == content::SkinFigure::Stick;
    skins.push_back(
        {.Sprite = content::SkinPicture(engine, static_cast<int>(i)),
         .Cost = kOffers[i].cost,
         // The first look is the one every player starts in: it is theirs without buying it.
         .Bought = i == 0,
         .Type = kOffers[i].type,
         .meshName = looks[i].meshName,
         .material = isStick && stick < sticks.size() ? sticks[stick++] : content::SkinMaterial(engine)});
  }
  return skins;
}

std::string SkinBoughtKey(int index) {
  return fmt::format("Skin{}Bought", index);
}

bool IsSkinBought(int index) {
  return Prefs::GetInt(SkinBoughtKey(index), 0) == 1;
}

void StoreSkinBought(int index) {
  Prefs::SetInt(SkinBoughtKey(index), 1);
}

void LoadBoughtSkins(std::vector<Skin>& skins) {
  for (std::size_t i = 0; i < skins.size(); ++i) {
    if (IsSkinBought(static_cast<int>(i))) skins[i].Bought = true;
  }
}
