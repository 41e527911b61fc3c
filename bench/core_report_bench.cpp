// The performance report and the index over games on synthetic match
// records: 100 games (what the refresh job passes) and 1,000 (headroom);
// the time should grow linearly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/report/performance_report.hpp"
#include "core/vexa/index_over_games.hpp"
#include "core/vexa/lane_games.hpp"

namespace {

using namespace tarnwick;

// A small deterministic generator, so every run scores the same games.
struct Lcg {
  // The seed. The same seed always yields the same sequence of games.
  std::uint64_t state;
  // Advances the state by one wrapping 64-bit multiply-add and maps the bits from 33 upward onto
  // the inclusive range [lo, hi]. For example, next(0, 1) takes those bits modulo 2. It assumes hi
  // >= lo.
  std::int64_t next(std::int64_t lo, std::int64_t hi) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return lo + static_cast<std::int64_t>((state >> 33) % static_cast<std::uint64_t>(hi - lo + 1));
  }
};

// Indexed by slot % 5, so both teams list their lanes in the same order.
constexpr const char* positions[] = {"TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"};

// The order of the rng calls fixes which number each field gets. Adding or reordering a field
// changes every generated game after it.
Participant synthetic_player(Lcg& rng, std::string puuid, std::int64_t team, const char* position, std::int64_t champion) {
  Participant p;
  p.puuid = std::move(puuid);
  p.teamId = team;
  p.position = position;
  p.championId = champion;
  // The caller overwrites this with the game's outcome right after the call.
  p.win = team == 100;
  p.kills = rng.next(0, 15);
  p.deaths = rng.next(0, 12);
  p.assists = rng.next(0, 20);
  p.cs = rng.next(10, 300);
  p.gold = rng.next(5000, 18000);
  p.damage = rng.next(3000, 45000);
  p.vision = rng.next(5, 80);
  p.damageTaken = rng.next(5000, 50000);
  p.wardsPlaced = rng.next(0, 30);
  p.wardsKilled = rng.next(0, 10);
  p.controlWards = rng.next(0, 5);
  p.firstBlood = rng.next(0, 9) == 0;
  p.soloKills = rng.next(0, 4);
  p.earlyTakedowns = rng.next(0, 6);
  p.timeDead = rng.next(0, 300);
  p.objectiveTakedowns = rng.next(0, 5);
  p.turretTakedowns = rng.next(0, 5);
  p.damageObjectives = rng.next(0, 20000);
  p.allyHealShield = rng.next(0, 8000);
  return p;
}

// Makes n games of ten players each, with "me" on team 100. Ids and creation times only increase,
// so the games come out oldest first.
std::vector<MatchSummary> synthetic_matches(std::size_t n) {
  Lcg rng{42};
  std::vector<MatchSummary> out;
  std::int64_t created = 1'700'000'000'000;
  for (std::size_t i = 0; i < n; ++i) {
    MatchSummary m;
    m.id = "EUW1_" + std::to_string(7'000'000'000 + i);
    m.queueId = rng.next(0, 3) == 0 ? 440 : 420;
    m.duration = rng.next(900, 2400);
    // Each game starts after the previous one's duration in milliseconds plus a gap of 1 to 90
    // minutes.
    created += m.duration * 1000 + rng.next(60'000, 5'400'000);  // some sessions, some breaks
    m.created = created;
    m.full = true;
    m.v = 2;
    m.patch = "14.1";
    // The slot range 0 to 4 always puts "me" on team 100.
    const std::size_t my_slot = static_cast<std::size_t>(rng.next(0, 4));
    const bool my_team_won = rng.next(0, 1) == 1;
    for (std::size_t slot = 0; slot < 10; ++slot) {
      const bool mine = slot == my_slot;
      const std::int64_t team = slot < 5 ? 100 : 200;
      // The player's champion is drawn only from 1 to 6, the ids that synthetic_static_data names
      // and that the benchmark table covers. Everyone else draws from 1 to 160.
      const std::int64_t champion = mine ? 1 + rng.next(0, 5) : rng.next(1, 160);
      Participant p = synthetic_player(rng, mine ? "me" : "p" + std::to_string(i) + "_" + std::to_string(slot), team,
                                       positions[slot % 5], champion);
      // Team 100 wins exactly when my_team_won is true, and team 200 wins otherwise.
      p.win = (team == 100) == my_team_won;
      m.participants.push_back(std::move(p));
    }
    out.push_back(std::move(m));
  }
  return out;
}

StaticData synthetic_static_data() {
  StaticData data;
  data.version = "14.1.1";
  for (int c = 1; c <= 6; ++c) data.champions[std::to_string(c)] = Named{"Champ" + std::to_string(c), "Champ"};
  return data;
}

void BM_PerformanceReport(benchmark::State& state) {
  const auto matches = synthetic_matches(static_cast<std::size_t>(state.range(0)));
  const StaticData data = synthetic_static_data();
  BenchMap benchmarks;
  // Makes 30 keys of the form "ChampN|lane|gold", one for each of the player's six champions in
  // each of the five lanes.
  for (int c = 1; c <= 6; ++c)
    for (const char* lane : {"top", "jungle", "mid", "adc", "support"})
      benchmarks["Champ" + std::to_string(c) + "|" + lane + "|gold"] = Bench{"gold", 0.5, 2.5, 1000};
  const std::optional<std::string> tier = "gold";
  for (auto _ : state) {
    // The report is rebuilt on every iteration. Matches, benchmarks and static data are built
    // once, before the loop.
    Report report = build_performance_report(matches, "me", benchmarks, tier, data, 0, {});
    benchmark::DoNotOptimize(report);
  }
  // Together with Complexity(oN), this fits the times at 100 and 1,000 games to a linear curve.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PerformanceReport)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_IndexOverGames(benchmark::State& state) {
  const auto matches = synthetic_matches(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Pairing runs inside the timed loop. The pointers in scored point into lanes, which must stay
    // alive and unresized while scoring runs.
    const std::vector<LaneGame> lanes = pair_lane_opponents(matches, "me");
    std::vector<const LaneGame*> scored;
    scored.reserve(lanes.size());
    for (const LaneGame& g : lanes) scored.push_back(&g);
    Vexa vexa = score_vexa_over_games(scored, lanes);
    benchmark::DoNotOptimize(vexa);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IndexOverGames)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
