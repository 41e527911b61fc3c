// Each client import through the dispatcher against the fake League client
// on loopback: the time per import and the League-client requests it sends
// (counter "client_requests"). The Swiftplay pause runs on the fake clock.
#include <benchmark/benchmark.h>

#include <functional>

#include "support/imports_fixture.hpp"

using namespace tarnwick;

namespace {

const std::string kPage = std::string(R"({"page":)") + testing::kLegalPage + "}";
const std::string kSlots =
    R"([{"championId":103,"positionPreference":"MIDDLE","skinId":0,"spell1":4,"spell2":14},)"
    R"({"championId":62,"positionPreference":"JUNGLE","skinId":0,"spell1":4,"spell2":11}])";

// Runs `command` once per iteration and reports the requests of the last
// run; `reset` (untimed) puts the client back before each run.
void run_import(benchmark::State& state, testing::ImportsFixture& f, const std::string& command,
                const std::string& args, const std::function<void()>& reset = {}) {
  std::size_t requests = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (reset) reset();
    f.clear_requests();
    state.ResumeTiming();
    auto reply = f.call(command, args);
    if (!reply) {
      state.SkipWithError(reply.error().c_str());
      return;
    }
    requests = f.requests().size();
  }
  state.counters["client_requests"] = static_cast<double>(requests);
}

void import_runes(benchmark::State& state) {
  testing::ImportsFixture f;
  run_import(state, f, "import_runes", kPage);  // recycles its own page from the second run on
}
BENCHMARK(import_runes)->Unit(benchmark::kMillisecond);

void import_item_set(benchmark::State& state) {
  testing::ImportsFixture f;
  f.model.set_item_sets(77, R"({"accountId":77,"itemSets":[]})");
  run_import(state, f, "import_item_set",
             R"({"set":{"title":"Tarnwick Ahri","championId":103,"blocks":[{"title":"Core","items":[3020,6655]}]}})");
}
BENCHMARK(import_item_set)->Unit(benchmark::kMillisecond);

void recommended_pages(benchmark::State& state) {
  testing::ImportsFixture f;
  f.model.set_recommended(103, "MIDDLE",
                          R"([{"primaryPerkStyleId":8100,"secondaryPerkStyleId":8300,"perks":[{"id":8112},)"
                          R"({"id":8126},{"id":8138},{"id":8135},{"id":8306},{"id":8313}],"summonerSpellIds":[4,14]}])");
  run_import(state, f, "recommended_pages", R"({"championId":103,"position":"MIDDLE"})");
}
BENCHMARK(recommended_pages)->Unit(benchmark::kMillisecond);

void import_swiftplay_two_pages(benchmark::State& state) {
  testing::ImportsFixture f;
  // Each run finds the lobby and the page list as at the start, so it makes
  // two pages, writes the slots and waits (on the fake clock).
  auto reset = [&f] {
    f.model.set_slots(kSlots);
    f.model.set_pages("[]");
  };
  run_import(state, f, "import_swiftplay",
             std::string(R"({"writes":[{"index":0,"page":)") + testing::kLegalPage +
                 R"(,"spells":[4,12]},{"index":1,"page":{"name":"Wukong","primaryStyleId":8300,"subStyleId":8100,)"
                 R"("perkIds":[8351,8306,8313,8347,8126,8138,5005,5010,5013]}}]})",
             reset);
}
BENCHMARK(import_swiftplay_two_pages)->Unit(benchmark::kMillisecond);

}  // namespace
