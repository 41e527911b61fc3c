/*
 * Builds one side of a player comparison and the progress-page rows from a list of match
 * summaries. Both start from select_ranked_games, which keeps the player's games in the queues
 * is_ranked_queue accepts, drops remakes and repeated ids, and sorts oldest first. compare_players
 * keeps the newest compare_window games and counts roles and champions. It then averages stats
 * over the games that pass the role and champion filters, and scores vexa only when enough
 * filtered lane games exist. compare_rows turns every selected game into a ProgressRow with no
 * window. The overloads that take a span of values only build a pointer list and forward.
 */
#include "core/vexa/compare.hpp"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/saturating.hpp"
#include "core/vexa/game_score.hpp"
#include "core/vexa/index_over_games.hpp"
#include "core/vexa/lane_games.hpp"
#include "core/vexa/metrics.hpp"

namespace tarnwick {
namespace {

// The comparison looks at no more than this many of the newest selected games.
constexpr std::size_t compare_window = 100;

const Participant* find_player(const MatchSummary& match, std::string_view puuid) {
  for (const auto& p : match.participants)
    if (p.puuid == puuid) return &p;
  return nullptr;
}

bool is_ranked_queue(std::int64_t queue) { return queue == 420 || queue == 440; }

struct Entry {
  const MatchSummary* match;
  const Participant* player;
};

// Sums saturate instead of overflowing. Rates divide totals by total minutes, and kp is total
// takedowns over total team kills, not a mean of per-game ratios. Example: 3 of 10 and 9 of 10
// give 12/20 = 0.6.
CompareStats compare_stats(std::span<const Entry> selected) {
  CompareStats s;
  std::int64_t cs = 0, vision = 0, damage = 0, deaths = 0, takedowns = 0, kills_of_team = 0;
  double minutes = 0;
  for (const Entry& e : selected) {
    const Participant& p = *e.player;
    s.wins += p.win ? 1 : 0;
    cs = saturating_add(cs, p.cs);
    vision = saturating_add(vision, p.vision);
    damage = saturating_add(damage, p.damage);
    deaths = saturating_add(deaths, p.deaths);
    takedowns = saturating_add(takedowns, saturating_add(p.kills, p.assists));
    kills_of_team = saturating_add(kills_of_team, team_kills(*e.match, p));
    minutes += game_minutes(*e.match);
  }
  s.games = selected.size();
  const double games = static_cast<double>(s.games);  // callers pass at least one game
  s.winRate = static_cast<double>(s.wins) / games;
  s.csMin = static_cast<double>(cs) / minutes;
  s.visionMin = static_cast<double>(vision) / minutes;
  s.dmgMin = static_cast<double>(damage) / minutes;
  s.deaths = static_cast<double>(deaths) / games;
  // With no team kills at all, kp is 0 instead of a division by zero.
  s.kp = kills_of_team > 0 ? static_cast<double>(takedowns) / static_cast<double>(kills_of_team) : 0.0;
  return s;
}

bool matches_filters(const Participant& p, std::string_view role, std::int64_t champion) {
  // An empty role and a champion of 0 each mean no filter on that field.
  return (role.empty() || p.position == role) && (champion == 0 || p.championId == champion);
}

}  // namespace

std::vector<const MatchSummary*> select_ranked_games(std::span<const MatchSummary> matches, std::string_view puuid) {
  std::vector<const MatchSummary*> all;
  all.reserve(matches.size());
  for (const MatchSummary& m : matches) all.push_back(&m);
  return select_ranked_games(std::span<const MatchSummary* const>(all), puuid);
}

std::vector<const MatchSummary*> select_ranked_games(std::span<const MatchSummary* const> matches,
                                                     std::string_view puuid) {
  std::vector<const MatchSummary*> out;
  // The views point at ids in the matches passed in. The first record of an id wins, because later
  // ones fail the insert.
  std::unordered_set<std::string_view> seen;
  for (const MatchSummary* record : matches) {
    const MatchSummary& m = *record;
    if (!is_ranked_queue(m.queueId) || m.remake || !find_player(m, puuid)) continue;
    if (!seen.insert(m.id).second) continue;
    out.push_back(&m);
  }
  // Duplicates are already removed, so created plus id is unique and the result does not depend on
  // input order.
  std::stable_sort(out.begin(), out.end(), [](const MatchSummary* a, const MatchSummary* b) {
    if (a->created != b->created) return a->created < b->created;
    return a->id < b->id;
  });
  return out;
}

CompareSide compare_players(std::span<const MatchSummary> matches, std::string_view puuid, std::string_view role,
                            std::int64_t champion) {
  std::vector<const MatchSummary*> ranked = select_ranked_games(matches, puuid);
  // ranked is oldest first, so erasing from the front keeps the newest 100.
  if (ranked.size() > compare_window) ranked.erase(ranked.begin(), ranked.end() - compare_window);

  std::vector<Entry> entries;
  entries.reserve(ranked.size());
  // find_player always succeeds here, because select_ranked_games kept only games that contain the
  // player.
  for (const MatchSummary* m : ranked) entries.push_back({m, find_player(*m, puuid)});

  CompareSide side;
  // Roles over all games; champions inside the role filter only.
  std::map<std::string_view, std::uint64_t> role_counts;
  std::map<std::int64_t, std::uint64_t> champion_counts;
  std::vector<Entry> selected;
  for (const Entry& e : entries) {
    const Participant& p = *e.player;
    // A game with an empty position is left out of the role counts. It still counts toward
    // champions when no role filter is set.
    if (!p.position.empty()) ++role_counts[p.position];
    if (role.empty() || p.position == role) ++champion_counts[p.championId];
    if (matches_filters(p, role, champion)) selected.push_back(e);
  }
  // Maps iterate in ascending key order, so a stable sort by count leaves
  // equal counts in key order.
  for (const auto& [key, games] : role_counts) side.roles.push_back({std::string(key), games});
  std::stable_sort(side.roles.begin(), side.roles.end(),
                   [](const RoleCount& a, const RoleCount& b) { return a.games > b.games; });
  for (const auto& [key, games] : champion_counts) side.champions.push_back({key, games});
  std::stable_sort(side.champions.begin(), side.champions.end(),
                   [](const ChampionCount& a, const ChampionCount& b) { return a.games > b.games; });

  // stats stays empty when no game passes the filters, which also keeps compare_stats from
  // dividing by zero games.
  side.games = selected.size();
  if (!selected.empty()) side.stats = compare_stats(selected);

  // Lane pairing runs over the whole window. The filters apply afterwards, and the full lanes list
  // is passed along with the filtered games.
  const std::vector<LaneGame> lanes = pair_lane_opponents(std::span<const MatchSummary* const>(ranked), puuid);
  std::vector<const LaneGame*> scored;
  for (const LaneGame& g : lanes)
    if (matches_filters(*g.player, role, champion)) scored.push_back(&g);
  side.vexaGames = scored.size();
  // A champion filter lowers the needed number of scored games from 15 to 10. Below that, vexa
  // stays empty but vexaGames still reports the count.
  side.need = champion != 0 ? 10 : 15;
  if (side.vexaGames >= side.need) side.vexa = score_vexa_over_games(scored, lanes);
  return side;
}

std::vector<ProgressRow> compare_rows(std::span<const MatchSummary> matches, std::string_view puuid) {
  std::vector<const MatchSummary*> all;
  all.reserve(matches.size());
  for (const MatchSummary& m : matches) all.push_back(&m);
  return compare_rows(std::span<const MatchSummary* const>(all), puuid);
}

std::vector<ProgressRow> compare_rows(std::span<const MatchSummary* const> matches, std::string_view puuid) {
  std::vector<ProgressRow> rows;
  // find_player always finds the player here, since selection dropped games without them.
  for (const MatchSummary* m : select_ranked_games(matches, puuid)) rows.push_back(progress_row(*m, *find_player(*m, puuid)));
  return rows;
}

ProgressRow progress_row(const MatchSummary& game, const Participant& player) {
  const double minutes = game_minutes(game);
  ProgressRow row;
  row.id = game.id;
  row.created = game.created;
  row.patch = game.patch;
  row.queueId = game.queueId;
  row.championId = player.championId;
  row.role = player.position;
  row.win = player.win;
  // Rates are per minute as game_minutes reports it.
  row.csMin = static_cast<double>(player.cs) / minutes;
  row.visionMin = static_cast<double>(player.vision) / minutes;
  row.dmgMin = static_cast<double>(player.damage) / minutes;
  row.deaths = player.deaths;
  row.kp = kill_participation(game, player);
  // Only full records are scored, with no other matches, so no self baseline is built. Only a
  // score against the lane opponent is kept; a team score is dropped.
  if (game.full) {
    const GameVexa scored = score_game_vexa(game, player.puuid, std::span<const MatchSummary* const>());
    if (scored.versus == "lane" && scored.vexa) {
      ProgressVexa v{scored.vexa->overall, {}};
      for (const Area& a : scored.vexa->areas) v.areas.push_back(a.score);
      row.vexa = std::move(v);
    }
  }
  return row;
}

}  // namespace tarnwick
