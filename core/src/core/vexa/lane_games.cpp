/*
 * Builds a player's lane games from match records. A record is kept only when it is a full,
 * non-remake match with participants, the player appears with a position, and exactly one enemy
 * holds that same position. The results are sorted oldest first. Both overloads share lane_game
 * and sort_oldest_first and differ only in how the records are held.
 */
#include "core/vexa/lane_games.hpp"

#include <algorithm>

namespace tarnwick {
namespace {

std::optional<LaneGame> lane_game(const MatchSummary& match, std::string_view puuid) {
  if (!match.full || match.remake || match.participants.empty()) return std::nullopt;
  const Participant* player = nullptr;
  for (const auto& p : match.participants) {
    if (p.puuid == puuid) {
      player = &p;
      break;
    }
  }
  // Without a position there is no lane to pair.
  if (!player || player->position.empty()) return std::nullopt;
  const Participant* opponent = nullptr;
  for (const auto& q : match.participants) {
    // Teammates and enemies in other positions are skipped; a second enemy match returns none at
    // once.
    if (q.teamId == player->teamId || q.position != player->position) continue;
    if (opponent) return std::nullopt;  // two enemies claim the lane: no clear opponent
    opponent = &q;
  }
  if (!opponent) return std::nullopt;
  return LaneGame{&match, player, opponent};
}

void sort_oldest_first(std::vector<LaneGame>& games) {
  // A stable sort keeps equal creation times in input order. The result holds pointers into the
  // records, so the records must outlive it.
  std::stable_sort(games.begin(), games.end(),
                   [](const LaneGame& a, const LaneGame& b) { return a.match->created < b.match->created; });
}

}  // namespace

std::vector<LaneGame> pair_lane_opponents(std::span<const MatchSummary> matches, std::string_view puuid) {
  std::vector<LaneGame> out;
  for (const MatchSummary& match : matches)
    if (auto game = lane_game(match, puuid)) out.push_back(*game);
  sort_oldest_first(out);
  return out;
}

std::vector<LaneGame> pair_lane_opponents(std::span<const MatchSummary* const> matches, std::string_view puuid) {
  std::vector<LaneGame> out;
  for (const MatchSummary* match : matches)
    if (auto game = lane_game(*match, puuid)) out.push_back(*game);
  sort_oldest_first(out);
  return out;
}

}  // namespace tarnwick
