#pragma once
// The stored performance report and the op.gg benchmark entries. Members
// carry the JSON keys, in JSON order.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/vexa/vexa_record.hpp"

namespace tarnwick {

// Statistics of a set of games; rates are fractions, per-minute figures use
// the summed game minutes.
struct Stats {
  std::uint64_t games = 0;
  std::uint64_t wins = 0;
  double winRate = 0;
  double kda = 0;
  double dmgMin = 0;
  double visionMin = 0;
  double csMin = 0;
  double goldMin = 0;
  double kp = 0;
  double killsPerGame = 0;

  friend bool operator==(const Stats&, const Stats&) = default;
};
BOOST_DESCRIBE_STRUCT(Stats, (), (games, wins, winRate, kda, dmgMin, visionMin, csMin, goldMin, kp, killsPerGame))

// Percentage changes from a card's earlier games to its 10 newest; a change
// against an earlier value of (nearly) zero is null.
struct Trend {
  std::uint64_t recentGames = 0;
  std::uint64_t earlierGames = 0;
  std::optional<double> kda;
  std::optional<double> dmgMin;
  std::optional<double> visionMin;
  std::optional<double> csMin;
  std::optional<double> goldMin;
  std::optional<double> kp;
  std::optional<double> killsPerGame;

  friend bool operator==(const Trend&, const Trend&) = default;
};
BOOST_DESCRIBE_STRUCT(Trend, (), (recentGames, earlierGames, kda, dmgMin, visionMin, csMin, goldMin, kp, killsPerGame))

// op.gg's average for one champion in one lane at one tier.
struct Bench {
  std::string tier;
  double winRate = 0;
  double kda = 0;
  std::int64_t games = 0;

  friend bool operator==(const Bench&, const Bench&) = default;
};
BOOST_DESCRIBE_STRUCT(Bench, (), (tier, winRate, kda, games))

// Benchmark key ("champion|lane|tier") to the average, or null where op.gg
// gave none.
using BenchMap = std::map<std::string, std::optional<Bench>, std::less<>>;

// The player's games on one champion in one position (`role` as stored).
struct Card {
  std::int64_t championId = 0;
  std::string role;
  Stats stats;
  std::optional<Bench> bench;
  std::optional<Trend> trend;
  std::optional<Vexa> vexa;
  std::uint64_t vexaGames = 0;

  friend bool operator==(const Card&, const Card&) = default;
};
BOOST_DESCRIBE_STRUCT(Card, (), (championId, role, stats, bench, trend, vexa, vexaGames))

struct Report {
  std::int64_t updatedAt = 0;
  std::string tier;
  std::string patch;
  std::uint64_t rankedGamesScanned = 0;
  std::vector<Card> cards;
  std::vector<std::string> notes;
  std::optional<Vexa> vexa;
  std::uint64_t vexaGames = 0;

  friend bool operator==(const Report&, const Report&) = default;
};
BOOST_DESCRIBE_STRUCT(Report, (), (updatedAt, tier, patch, rankedGamesScanned, cards, notes, vexa, vexaGames))

}  // namespace tarnwick
