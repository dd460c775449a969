#pragma once
// SkinType: the rarity of a skin, which sets its badge in the shops and which draw a daily skin
// reward makes.

enum class SkinType { Uncommon = 0, Rare = 1, Epic = 2 };
