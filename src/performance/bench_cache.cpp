/*
 * Keeps op.gg benchmarks per patch as one JSON object file named after the sanitized patch, and
 * fetches one champion, lane and tier average through the op.gg tool client. serialize_bench_map
 * and parse_bench_map convert between BenchMap and that object, with null standing for a kept "no
 * average". Load and save wrap them with a size-capped read and a write through a temporary file,
 * and save deletes other patches' files so one version remains. The fetch builds the tool
 * arguments, passes holds_positions along with the call, and reads the lane's entry with
 * read_opgg_average.
 */
#include "performance/bench_cache.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include "fs/files.hpp"
#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "core/opgg/readers.hpp"
#include "performance/report_file.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Read limit for a cache file: 16 * 1024 * 1024 = 16777216 bytes.
constexpr std::size_t kMaxCacheBytes = std::size_t{16} * 1024 * 1024;

std::filesystem::path cache_path(const std::filesystem::path& folder, std::string_view patch) {
  return folder / (sanitize_file_name(patch) + ".json");
}

bool is_own_temporary(const std::string& name) { return name.find(".tmp-") != std::string::npos; }

}  // namespace

std::string serialize_bench_map(const BenchMap& map) {
  bj::object out;
  out.reserve(map.size());
  for (const auto& [key, bench] : map) {
    // operator[] inserts the key first, so every map key appears in the output, even one written
    // as null.
    bj::value& slot = out[key];
    // A non-finite number cannot stand in the file's bench: the whole entry is null.
    if (bench && std::isfinite(bench->winRate) && std::isfinite(bench->kda)) slot = json::to_value(*bench);
    else slot = nullptr;
  }
  return json::write(out);
}

std::optional<BenchMap> parse_bench_map(std::string_view text) {
  // Not read_strict: a repeated key keeps its last value.
  auto doc = json::read_lenient(text);
  // Text that is not JSON, or JSON that is not an object, gives none, which load turns into an
  // empty map.
  if (!doc || !doc->is_object()) return std::nullopt;
  BenchMap map;
  for (const auto& member : doc->get_object()) {
    std::string key(member.key());
    if (member.value().is_null()) {
      map[key] = std::nullopt;
      continue;
    }
    auto bench = json::record_from_value<Bench>(member.value());
    // One malformed member rejects the whole file instead of dropping just that member.
    if (!bench) return std::nullopt;
    map[key] = std::move(*bench);
  }
  return map;
}

BenchMap load_bench_cache(const std::filesystem::path& folder, std::string_view patch) {
  auto text = fs::read_regular_file(cache_path(folder, patch), kMaxCacheBytes);
  if (!text) return {};
  return parse_bench_map(*text).value_or(BenchMap{});
}

void save_bench_cache(const std::filesystem::path& folder, std::string_view patch, const BenchMap& map) {
  std::error_code ec;
  // Errors land in ec and are not checked here; a folder that cannot be made makes the iterator
  // stop at once and the write below fail silently.
  std::filesystem::create_directories(folder, ec);
  const auto target = cache_path(folder, patch);
  const auto keep = target.filename().string();
  std::filesystem::directory_iterator it(folder, ec), end;
  // The loop ends at the first iteration error, leaving the rest of the folder as it is.
  for (; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    // The current patch's file is skipped because the write below replaces it; names holding
    // ".tmp-" are skipped so a concurrent save's temporary file is not deleted under it.
    if (name == keep || is_own_temporary(name)) continue;
    std::error_code ignored;
    // Only regular files and symlinks are removed; subfolders stay.
    if (it->is_regular_file(ignored) || it->is_symlink(ignored)) std::filesystem::remove(it->path(), ignored);
  }
  (void)fs::write_file_via_temp(target, serialize_bench_map(map));
}

namespace {

const bj::array* positions_of(const bj::value& answer) {
  std::error_code ec;
  // A missing path leaves positions null; a value at that path that is not an array also counts as
  // no list.
  const auto* positions = answer.find_pointer("/data/summary/positions", ec);
  return positions ? positions->if_array() : nullptr;
}

// op.gg's "no average for this lane" is a list of positions without it; an
// answer without the list says nothing about the lane and is not kept.
bool holds_positions(const bj::value& answer) { return positions_of(answer) != nullptr; }

}  // namespace

std::optional<OpggAverage> read_opgg_average(const bj::value& answer, std::string_view lane) {
  const auto* positions = positions_of(answer);
  if (!positions) return std::nullopt;
  const auto* entry = find_named_entry(opgg_position_names(lane), *positions);
  if (!entry) return std::nullopt;
  const auto* stats = entry->as_object().if_contains("stats");
  if (!stats) return std::nullopt;
  OpggAverage average;
  // A "stats" member that is present but not an object yields an all-zero average rather than
  // none.
  if (!stats->is_object()) return average;
  // Each missing or unreadable number becomes 0 on its own, without failing the others.
  average.winRate = opgg_number(opgg_member(stats, "win_rate")).value_or(0);
  average.kda = opgg_number(opgg_member(stats, "kda")).value_or(0);
  average.games = opgg_whole(opgg_member(stats, "play")).value_or(0);
  return average;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::optional<OpggAverage>>> fetch_opgg_benchmark(OpggClient& client, std::string champion,
                                                              std::string lane, std::string tier) {
  constexpr std::array<std::string_view, 5> lanes{"top", "jungle", "mid", "adc", "support"};
  // The lane is checked before any request is made.
  if (std::find(lanes.begin(), lanes.end(), lane) == lanes.end()) co_return fail("Unknown lane");
  // The damage-type request's arguments, moved to this lane and tier; the
  // members stay in ascending key order.
  bj::object arguments = opgg_tool_arguments(champion);
  arguments["desired_output_fields"] =
      bj::array{"data.summary.positions[].name", "data.summary.positions[].stats.{kda,play,win_rate}"};
  arguments["position"] = lane;
  arguments["tier"] = tier;
  std::string tool = "lol_get_champion_analysis";
  auto answer = co_await mcp_call_tool(client, std::move(tool), std::move(arguments), std::chrono::seconds(3600),
                                       &holds_positions);
  if (!answer) co_return fail(answer.error());
  // Checked again so an answer without positions becomes an error, not a none that would be kept
  // as "no average".
  if (!holds_positions(*answer)) co_return fail("Could not read op.gg response");
  // From here none means op.gg listed positions but not this lane, or gave the lane no "stats".
  co_return read_opgg_average(*answer, lane);
}

}  // namespace tarnwick
