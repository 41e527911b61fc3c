/*
 * Assembles the stored report from the player's matches. The matches are ordered once; group_cards
 * builds the cards from them, each card gets an op.gg benchmark when a tier is known, and
 * pair_lane_opponents supplies the lane games from which the index is scored for each card and
 * over all games. A threshold that is not met leaves its field null instead of failing.
 */
#include "core/report/performance_report.hpp"

#include <algorithm>

#include "core/ranks/rank.hpp"
#include "core/report/cards.hpp"
#include "core/vexa/index_over_games.hpp"
#include "core/vexa/lane_games.hpp"

namespace tarnwick {
namespace {

constexpr std::size_t card_lane_window = 20;  // a card's index rests on its 20 newest lane games
constexpr std::size_t card_lane_minimum = 10;
constexpr std::size_t overall_lane_minimum = 15;

// Goes through three lookups in turn: the stored role to a lane name, the numeric champion id as
// text to its static entry, then the key built from that entry's id, the lane and the tier; any
// miss gives null.
std::optional<Bench> find_bench(const Card& card, const BenchMap& benchmarks, std::string_view tier,
                                const StaticData& static_data) {
  const auto lane = normalize_role(card.role);
  if (!lane) return std::nullopt;
  const auto champion = static_data.champions.find(std::to_string(card.championId));
  if (champion == static_data.champions.end()) return std::nullopt;
  const auto found = benchmarks.find(bench_key(champion->second.id, *lane, tier));
  if (found == benchmarks.end()) return std::nullopt;
  return found->second;  // a stored null stays null
}

}  // namespace

Report build_performance_report(std::span<const MatchSummary> matches, std::string_view puuid,
                                const BenchMap& benchmarks, const std::optional<std::string>& tier,
                                const StaticData& static_data, std::int64_t updated_at,
                                std::vector<std::string> notes) {
  // Newest first; equal times by id so the order never depends on the input.
  std::vector<const MatchSummary*> newest_first;
  newest_first.reserve(matches.size());
  for (const MatchSummary& m : matches) newest_first.push_back(&m);
  std::stable_sort(newest_first.begin(), newest_first.end(), [](const MatchSummary* a, const MatchSummary* b) {
    if (a->created != b->created) return a->created > b->created;
    return a->id < b->id;
  });

  Report report;
  report.updatedAt = updated_at;
  report.tier = tier.value_or("");
  report.patch = static_data.version;
  // Counts every match given, remakes included, although the cards skip remakes.
  report.rankedGamesScanned = matches.size();
  report.notes = std::move(notes);
  report.cards = group_cards(std::span<const MatchSummary* const>(newest_first), puuid);

  // Without a tier every bench stays null.
  if (tier) {
    for (Card& card : report.cards) card.bench = find_bench(card, benchmarks, *tier, static_data);
  }

  const std::vector<LaneGame> lanes = pair_lane_opponents(std::span<const MatchSummary* const>(newest_first), puuid);
  std::vector<const LaneGame*> card_games;
  for (Card& card : report.cards) {
    card_games.clear();
    // A lane game belongs to a card when both its champion and its stored position match;
    // card_games is reused and cleared for each card.
    for (const LaneGame& g : lanes)
      if (g.player->championId == card.championId && g.player->position == card.role) card_games.push_back(&g);
    // Sorted here so that the window keeps the newest 20 whatever order lanes comes in.
    std::stable_sort(card_games.begin(), card_games.end(),
                     [](const LaneGame* a, const LaneGame* b) { return a->match->created > b->match->created; });
    if (card_games.size() > card_lane_window) card_games.resize(card_lane_window);
    // Records the windowed count even when it is too small to score: 7 games give vexaGames 7 and
    // a null vexa.
    card.vexaGames = card_games.size();
    // Each scoring also receives every lane game of the player, not only the card's.
    if (card_games.size() >= card_lane_minimum) card.vexa = score_vexa_over_games(card_games, lanes);
  }

  report.vexaGames = lanes.size();
  // The overall index needs at least 15 lane games across all cards and positions.
  if (lanes.size() >= overall_lane_minimum) {
    std::vector<const LaneGame*> all;
    all.reserve(lanes.size());
    for (const LaneGame& g : lanes) all.push_back(&g);
    report.vexa = score_vexa_over_games(all, lanes);
  }
  return report;
}

}  // namespace tarnwick
