#pragma once
// The rarity of a skin.

enum class SkinType { Uncommon = 0, Rare = 1, Epic = 2 };
