#pragma once
// SkinType: the rarity of a skin, which sets its badge in the shops and which draw a daily skin
// reward makes.

#include <string_view>

enum class SkinType { Uncommon = 0, Rare = 1, Epic = 2 };

// The rarity's name as the shops and the art spell it: "Uncommon", "Rare", "Epic".
constexpr std::string_view RarityName(SkinType rarity) {
  switch (rarity) {
    case SkinType::Uncommon:
      return "Uncommon";
    case SkinType::Rare:
      return "Rare";
    case SkinType::Epic:
      return "Epic";
  }
  return "Uncommon";
}
