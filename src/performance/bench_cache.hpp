#pragma once
// op.gg's averages per champion, lane and tier, kept for the current game
// version in one compact JSON file of the cache folder's "benchmarks"
// folder; every answer is kept, also op.gg's "no average for this lane".
#include <boost/json/value.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "opgg/mcp_client.hpp"
#include "core/report/report_record.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// Thread-agnostic. {"key":null or {"tier","winRate","kda","games"},...} in
// the map's order; "{}" for an empty map.
std::string serialize_bench_map(const BenchMap& map);
// Thread-agnostic. None unless the text is one object whose every value is
// null or a complete bench; a repeated key keeps its last value.
std::optional<BenchMap> parse_bench_map(std::string_view text);

// thread: any (blocking file I/O). The map stored for `patch`; empty when
// the file is missing or damaged.
BenchMap load_bench_cache(const std::filesystem::path& folder, std::string_view patch);
// thread: any (blocking file I/O). Writes the map as the patch's file and
// removes every other version's file. Our own temporary files ("*.tmp-*"),
// which a concurrent save may be writing, are left alone. Failures are
// ignored: the answer in memory stands.
void save_bench_cache(const std::filesystem::path& folder, std::string_view patch, const BenchMap& map);

struct OpggAverage {
  double winRate = 0;
  double kda = 0;
  std::int64_t games = 0;
};

// Thread-agnostic. The average for `lane` in a champion-analysis answer:
// none when op.gg lists no such position or gives it no "stats".
std::optional<OpggAverage> read_opgg_average(const boost::json::value& answer, std::string_view lane);

// thread: runtime. Asks op.gg's champion analysis for one champion key,
// lane ("top", "jungle", "mid", "adc", "support") and tier word. Fails with
// "Unknown lane" before any request, with the op.gg client's text, or with
// "Could not read op.gg response" when the answer holds no list of positions
// (so that no "no average" is kept for the patch from it).
// `client` must outlive the call.
Task<Result<std::optional<OpggAverage>>> fetch_opgg_benchmark(OpggClient& client, std::string champion,
                                                              std::string lane, std::string tier);

}  // namespace tarnwick
