/*
 * Groups a player's non-remake games by champion and position into report cards. Matches are
 * sorted newest first, each group collects the player's games in that order up to 20, and
 * stats.cpp turns each group into Stats and, with enough games, a Trend between its newest 10
 * games and the rest.
 */
#include "core/report/cards.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "core/report/stats.hpp"

namespace tarnwick {
namespace {

constexpr std::size_t card_window = 20;   // newest games a card looks at
constexpr std::size_t card_minimum = 5;   // fewer games make no card
constexpr std::size_t trend_minimum = 15; // a trend needs 10 recent and 5 earlier
constexpr std::size_t trend_recent = 10;

struct Group {
  std::int64_t champion;
  std::string_view position;
  std::vector<PlayerGame> games;  // newest first
};

}  // namespace

// Every pointer is dereferenced, so none may be null.
std::vector<Card> group_cards(std::span<const MatchSummary* const> matches, std::string_view puuid) {
  std::vector<const MatchSummary*> ordered;
  ordered.reserve(matches.size());
  for (const MatchSummary* m : matches)
    if (!m->remake) ordered.push_back(m);
  // Stable, so matches with equal times keep their input order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const MatchSummary* a, const MatchSummary* b) { return a->created > b->created; });

  std::vector<Group> groups;
  // Maps champion and position to the group's place in groups, so groups stay in the order of
  // their newest game. The string_view keys view positions inside the matches, which must outlive
  // this call.
  std::map<std::pair<std::int64_t, std::string_view>, std::size_t> index;
  for (const MatchSummary* m : ordered) {
    const auto player = std::find_if(m->participants.begin(), m->participants.end(),
                                     [&](const Participant& p) { return p.puuid == puuid; });
    if (player == m->participants.end()) continue;
    const auto [it, opened] = index.try_emplace({player->championId, player->position}, groups.size());
    if (opened) groups.push_back({player->championId, player->position, {}});
    Group& group = groups[it->second];
    // Since games arrive newest first, the 20 kept are the newest; older games of a full group are
    // dropped.
    if (group.games.size() < card_window) group.games.push_back({m, &*player});
  }

  std::vector<Card> cards;
  for (const Group& group : groups) {
    const std::size_t n = group.games.size();
    if (n < card_minimum) continue;
    Card card;
    card.championId = group.champion;
    card.role = std::string(group.position);
    card.stats = stats_over_games(group.games);
    // Example: 17 games give a trend of the recent 10 against the earlier 7; 14 games give no
    // trend.
    if (n >= trend_minimum) {
      const std::span<const PlayerGame> games(group.games);
      card.trend = trend_between(stats_over_games(games.first(trend_recent)),
                                 stats_over_games(games.subspan(trend_recent)));
    }
    cards.push_back(std::move(card));
  }
  // Stable, so cards with equal counts keep group order, which is newest game first.
  std::stable_sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.stats.games > b.stats.games; });
  return cards;
}

// The input order does not matter, since the other overload sorts.
std::vector<Card> group_cards(std::span<const MatchSummary> matches, std::string_view puuid) {
  std::vector<const MatchSummary*> pointers;
  pointers.reserve(matches.size());
  for (const MatchSummary& m : matches) pointers.push_back(&m);
  return group_cards(std::span<const MatchSummary* const>(pointers), puuid);
}

}  // namespace tarnwick
