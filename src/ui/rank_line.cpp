#include "ui/rank_line.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "core/characters_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"

using namespace platform;

namespace {
constexpr int kTopTier = static_cast<int>(Constants::Ranks::Challenger);
}  // namespace

std::string RankLine::Describe(int rank, int earned) {
  rank = std::max(rank, 0);
  const int tier = std::min(rank / CharactersManager::kPointsPerTier, kTopTier);
  const int points = rank - tier * CharactersManager::kPointsPerTier;
  const std::string_view name = Constants::RankName(static_cast<Constants::Ranks>(tier));
  // U+00B7, the middle dot, is in the font's Latin-1 range.
  if (tier == kTopTier) return fmt::format("+{} rank \u00B7 {} {}", earned, name, points);
  return fmt::format("+{} rank \u00B7 {} {}/{}", earned, name, points, CharactersManager::kPointsPerTier);
}

// The win adds its point while the panel comes up; the line follows the stored rank whenever it
// changes rather than depending on which of them hears the win first.
void RankLine::LateUpdate() {
  if (!GameManager::Instance || !label) return;
  const int rank = GameManager::Instance->Rank();
  if (rank == shownRank_) return;
  shownRank_ = rank;
  label->text = Describe(rank, earned);
}
