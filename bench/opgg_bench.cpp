// get_build and get_matchup_tips answered from the op.gg client's cache and
// the memoised static data, through the dispatcher: the time per call, and
// the requests that reach op.gg and Data Dragon meanwhile (counters
// "opgg_requests" and "ddragon_requests", which must stay 0).
#include <benchmark/benchmark.h>

#include "support/opgg_fixture.hpp"

using namespace tarnwick;

namespace {

namespace bj = boost::json;

// The fake op.gg tool's reply. Each class line names a record's fields in order, and the final
// line is one Answer value filled in by position. For example, Counter(238, "Zed", 0.47, 900) sets
// champion_id, champion_name, my_win_rate and play.
constexpr const char* kBuildText = R"(class Answer: data
class Data: summary, runes, summoner_spells, core_items, fourth_items, skills, weak_counters
class Summary: average_stats
class Avg: tier, rank, win_rate, pick_rate, ban_rate, play
class Runes: primary_page_id, primary_rune_ids, secondary_page_id, secondary_rune_ids, stat_mod_ids, pick_rate, play, win
class Choice: ids, pick_rate, play, win
class Skills: order
class Counter: champion_id, champion_name, my_win_rate, play
Answer(Data(Summary(Avg(1, 3, 0.52, 0.1, 0.05, 52000)), Runes(8100, [8112, 8139, 8138, 8135], 8300, [8345, 8347], [5008, 5008, 5001], 0.4, 20000, 10400), Choice([4, 14], 0.9, 50000, 26000), Choice([3020, 6655, 4645], 0.3, 10000, 5300), [Choice([3089], 0.2, 4000, 2200), Choice([3157], 0.1, 2000, 1050)], Skills(["Q", "W", "E", "Q", "Q", "R", "Q", "W", "Q", "W", "R", "W", "W", "E", "E", "R", "E", "E"]), [Counter(238, "Zed", 0.47, 900), Counter(7, "LeBlanc", 0.48, 800)]))
)";

// Each benchmark gets a fresh fixture. One untimed call fills the caches, then repeated calls are
// timed, and only the requests made during the timed calls are counted.
void run(benchmark::State& state, const std::string& command, const bj::object& args) {
  testing::OpggFixture f;
  f.opgg.tool("lol_get_champion_analysis", kBuildText);
  if (!f.call(command, args)) {  // fills the caches
    state.SkipWithError("the first call failed");
    return;
  }
  // The baselines are taken after the warm-up call, so its own requests are left out of both
  // counters.
  auto opgg_before = f.opgg.server().requests().size();
  auto ddragon_before = f.ddragon.server().requests().size();
  for (auto _ : state) {
    auto answer = f.call(command, args);
    if (!answer) {
      state.SkipWithError(answer.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(answer);
  }
  // Both differences should be 0 when every timed call is answered from the caches.
  state.counters["opgg_requests"] = static_cast<double>(f.opgg.server().requests().size() - opgg_before);
  state.counters["ddragon_requests"] = static_cast<double>(f.ddragon.server().requests().size() - ddragon_before);
}

void get_build_cached(benchmark::State& state) {
  run(state, "get_build", {{"championId", 103}, {"position", "mid"}, {"mode", "ranked"}});
}
// UseRealTime reports wall-clock time instead of the calling thread's CPU time.
BENCHMARK(get_build_cached)->UseRealTime();

void get_matchup_tips_cached(benchmark::State& state) {
  // A live-game snapshot, passed under "live", with the player's items and one enemy's items and
  // score.
  bj::object live{{"myItems", bj::array{3916, 1001}},
                  {"enemies", bj::array{bj::object{{"championId", 16}, {"items", bj::array{3153}}, {"kills", 3},
                                                   {"deaths", 1}, {"assists", 4}, {"level", 9}}}}};
  run(state, "get_matchup_tips",
      {{"championId", 103}, {"enemies", bj::array{16, 350, 154, 254, 89}}, {"laneOpponent", 16}, {"keystone", 8112},
       {"buildItems", bj::array{3020, 6655, 4645, 3089, 3157}}, {"live", live}});
}
BENCHMARK(get_matchup_tips_cached)->UseRealTime();

}  // namespace
