/*
 * Turns the champion-analysis tool's JSON into a Build record and fetches it through the shared
 * tool-call path, with a one-hour cache. opgg_champion_build checks lane and mode against fixed
 * lists, builds the tool arguments, and passes holds_build_parts so that only answers with build
 * data are stored. read_build reads each part on its own: a missing part leaves its field null,
 * zero or empty without stopping the others. The small helpers wrap the shared readers so that
 * absent members turn into empty results.
 */
#include "opgg/champion_build.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::array<std::string_view, 5> kPositions = {"top", "jungle", "mid", "adc", "support"};
constexpr std::array<std::string_view, 5> kModes = {"ranked", "flex", "aram", "urf", "nexus_blitz"};

// The members of data that the build is read from.
constexpr std::array<std::string_view, 14> kBuildParts = {
    "summary",     "runes",       "summoner_spells", "starter_items",   "boots",         "core_items",
    "fourth_items", "fifth_items", "sixth_items",     "skills",          "skill_masteries", "weak_counters",
    "strong_counters", "counters_meta"};

// Only an answer whose data holds a part of a build is kept: anything else
// would be served as an all-null build for the next hour.
bool holds_build_parts(const bj::value& value) {
  // Only the object under "data" is inspected; one present key from kBuildParts is enough, even
  // when its value is null.
  const auto* data = opgg_member(&value, "data");
  const auto* object = data ? data->if_object() : nullptr;
  if (!object) return false;
  return std::ranges::any_of(kBuildParts, [&](std::string_view key) { return object->contains(key); });
}

// Returns one static null value when the member is missing, so readers that take a reference can
// be called the same way in both cases; the static lives as long as the program, so the reference
// cannot dangle.
const bj::value& or_null(const bj::value* v) {
  static const bj::value null_value;
  return v ? *v : null_value;
}

BuildRunes read_runes(const bj::value& runes) {
  BuildRunes out;
  if (!runes.is_object()) return out;
  out.primaryStyle = opgg_whole(opgg_member(&runes, "primary_page_id")).value_or(0);
  out.subStyle = opgg_whole(opgg_member(&runes, "secondary_page_id")).value_or(0);
  out.primary = json_int_list(runes, "primary_rune_ids");
  out.secondary = json_int_list(runes, "secondary_rune_ids");
  out.shards = json_int_list(runes, "stat_mod_ids");
  double play = opgg_number(opgg_member(&runes, "play")).value_or(0);
  // Win rate is wins over games, e.g. win 540 over play 1000 gives 0.54; with no games it stays 0
  // and nothing is divided by zero.
  out.winRate = play > 0 ? opgg_number(opgg_member(&runes, "win")).value_or(0) / play : 0.0;
  out.pickRate = opgg_number(opgg_member(&runes, "pick_rate")).value_or(0);
  // play is read twice: once as a number for the division and once as a whole count for games.
  out.games = opgg_whole(opgg_member(&runes, "play")).value_or(0);
  return out;
}

// A missing stage gives nullopt; a present stage, well formed or not, goes to read_opgg_choices as
// it is.
std::optional<BuildChoice> stage(const bj::value& data, std::string_view key) {
  const auto* v = opgg_member(&data, key);
  if (!v) return std::nullopt;
  return read_opgg_choices(*v);
}

// A missing or non-array member gives an empty list; each element becomes one choice, in source
// order.
std::vector<BuildChoice> stages(const bj::value& data, std::string_view key) {
  std::vector<BuildChoice> out;
  if (const auto* list = opgg_member(&data, key); list && list->is_array())
    for (const auto& e : list->get_array()) out.push_back(read_opgg_choices(e));
  return out;
}

// Each counter row keeps only champion id, name, win rate and games; the name is moved out of the
// temporary row.
std::vector<Matchup> matchups(const bj::value& data, std::string_view key) {
  std::vector<Matchup> out;
  for (auto& row : read_opgg_counters(opgg_member(&data, key)))
    out.push_back({row.championId, std::move(row.name), row.myWinRate, row.games});
  return out;
}

}  // namespace

Build read_build(const bj::value& data, std::int64_t champion_id, std::string position, std::string mode) {
  Build b;
  b.championId = champion_id;
  b.position = std::move(position);
  b.mode = std::move(mode);
  bj::error_code ec;
  // A missing path gives a null result with ec set, so when summary is absent all six summary
  // fields stay nullopt.
  if (const auto* avg = data.find_pointer("/summary/average_stats", ec); avg && avg->is_object()) {
    b.tier = opgg_whole(opgg_member(avg, "tier"));
    b.rank = opgg_whole(opgg_member(avg, "rank"));
    b.winRate = opgg_number(opgg_member(avg, "win_rate"));
    b.pickRate = opgg_number(opgg_member(avg, "pick_rate"));
    b.banRate = opgg_number(opgg_member(avg, "ban_rate"));
    b.games = opgg_whole(opgg_member(avg, "play"));
  }
  // runes stays nullopt only when the member is absent; a member that is present but not an object
  // gives a default BuildRunes.
  if (const auto* runes = opgg_member(&data, "runes")) b.runes = read_runes(*runes);
  b.spells = json_int_list(or_null(opgg_member(&data, "summoner_spells")), "ids");
  b.starter = stage(data, "starter_items");
  b.boots = stage(data, "boots");
  b.core = stage(data, "core_items");
  b.fourth = stages(data, "fourth_items");
  b.fifth = stages(data, "fifth_items");
  b.sixth = stages(data, "sixth_items");
  b.skillOrder = json_string_list(opgg_member(&data, "skills"), "order");
  b.skillMax = json_string_list(opgg_member(&data, "skill_masteries"), "ids");
  b.weakAgainst = matchups(data, "weak_counters");
  b.strongAgainst = matchups(data, "strong_counters");
  if (const auto* note = data.find_pointer("/counters_meta/message", ec); note && note->is_string())
    b.note = std::string(note->get_string());
  return b;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<Build>> opgg_champion_build(OpggClient& client, std::string champion_key, std::string position,
                                        std::string mode, std::int64_t champion_id) {
  // Lane and mode are checked before anything is sent, so an unknown value costs no request and
  // never becomes a cache key.
  if (std::ranges::find(kPositions, position) == kPositions.end() || std::ranges::find(kModes, mode) == kModes.end())
    co_return fail("Unknown position or game mode");
  bj::object arguments;
  arguments["champion"] = text::ascii_upper(champion_key);
  arguments["desired_output_fields"] = opgg_fields_array(opgg_build_fields());
  arguments["game_mode"] = mode;
  arguments["lang"] = "en_US";
  arguments["position"] = position;
  std::string tool = "lol_get_champion_analysis";
  auto value =
      co_await mcp_call_tool(client, std::move(tool), std::move(arguments), kBuildLifetime, &holds_build_parts);
  if (!value) co_return fail(value.error());
  // An answer without "data" fails here. One with "data" but no build part gets past this check
  // and gives a mostly null Build, which is returned this once but not cached.
  if (!holds_data_object(*value)) co_return fail("op.gg returned no data for this champion and lane");
  // at("data") cannot throw here, because holds_data_object has just confirmed the member.
  co_return read_build(value->as_object().at("data"), champion_id, std::move(position), std::move(mode));
}

}  // namespace tarnwick
