#pragma once
// The report's cards: one per champion and position played at least 5 times,
// each over its 20 newest games.
#include <span>
#include <string_view>
#include <vector>

#include "core/report/report_record.hpp"
#include "core/riot/match_summary.hpp"

namespace tarnwick {

// Cards with `stats` and `trend`; `bench` and `vexa` null, `vexaGames` 0.
// Most games first; equal counts keep the order of their newest game.
std::vector<Card> group_cards(std::span<const MatchSummary> matches, std::string_view puuid);
std::vector<Card> group_cards(std::span<const MatchSummary* const> matches, std::string_view puuid);

}  // namespace tarnwick
