#pragma once
// The comparison of two players (one side at a time) and the per-game rows
// of the progress page, both over a player's ranked games.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/riot/match_summary.hpp"
#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

struct CompareStats {
  std::uint64_t games = 0;
  std::uint64_t wins = 0;
  double winRate = 0;  // a fraction
  double csMin = 0;
  double visionMin = 0;
  double dmgMin = 0;
  double deaths = 0;  // average per game
  double kp = 0;

  friend bool operator==(const CompareStats&, const CompareStats&) = default;
};
BOOST_DESCRIBE_STRUCT(CompareStats, (), (games, wins, winRate, csMin, visionMin, dmgMin, deaths, kp))

struct RoleCount {
  std::string key;  // a position as stored, e.g. "MIDDLE"
  std::uint64_t games = 0;

  friend bool operator==(const RoleCount&, const RoleCount&) = default;
};
BOOST_DESCRIBE_STRUCT(RoleCount, (), (key, games))

struct ChampionCount {
  std::int64_t key = 0;  // a championId
  std::uint64_t games = 0;

  friend bool operator==(const ChampionCount&, const ChampionCount&) = default;
};
BOOST_DESCRIBE_STRUCT(ChampionCount, (), (key, games))

// One side of a comparison, over the player's newest 100 ranked games.
struct CompareSide {
  std::uint64_t games = 0;
  std::uint64_t vexaGames = 0;
  std::uint64_t need = 0;
  std::optional<Vexa> vexa;
  std::optional<CompareStats> stats;
  std::vector<RoleCount> roles;
  std::vector<ChampionCount> champions;

  friend bool operator==(const CompareSide&, const CompareSide&) = default;
};
BOOST_DESCRIBE_STRUCT(CompareSide, (), (games, vexaGames, need, vexa, stats, roles, champions))

// A game's index in short: the overall score and the eight area scores.
struct ProgressVexa {
  double overall = 0;
  std::vector<double> areas;

  friend bool operator==(const ProgressVexa&, const ProgressVexa&) = default;
};
BOOST_DESCRIBE_STRUCT(ProgressVexa, (), (overall, areas))

struct ProgressRow {
  std::string id;
  std::int64_t created = 0;
  std::string patch;
  std::int64_t queueId = 0;
  std::int64_t championId = 0;
  std::string role;
  bool win = false;
  double csMin = 0;
  double visionMin = 0;
  double dmgMin = 0;
  std::int64_t deaths = 0;
  double kp = 0;
  std::optional<ProgressVexa> vexa;

  friend bool operator==(const ProgressRow&, const ProgressRow&) = default;
};
BOOST_DESCRIBE_STRUCT(ProgressRow,
                      (), (id, created, patch, queueId, championId, role, win, csMin, visionMin, dmgMin, deaths, kp, vexa))

// Solo and flex games with the player, no remakes, the first record of each
// id; oldest first (equal times by id).
std::vector<const MatchSummary*> select_ranked_games(std::span<const MatchSummary> matches, std::string_view puuid);
std::vector<const MatchSummary*> select_ranked_games(std::span<const MatchSummary* const> matches,
                                                     std::string_view puuid);

// `role` empty: no role filter; `champion` 0: no champion filter.
CompareSide compare_players(std::span<const MatchSummary> matches, std::string_view puuid, std::string_view role,
                            std::int64_t champion);

// One row per ranked game, oldest first, without a limit.
std::vector<ProgressRow> compare_rows(std::span<const MatchSummary> matches, std::string_view puuid);
std::vector<ProgressRow> compare_rows(std::span<const MatchSummary* const> matches, std::string_view puuid);

ProgressRow progress_row(const MatchSummary& game, const Participant& player);

}  // namespace tarnwick
