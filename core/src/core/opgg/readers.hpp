#pragma once
// Tolerant readers of op.gg answers (already turned into JSON), the answer
// fields the requests ask for, and the damage-type request's arguments. A
// missing or mistyped member yields an empty list, an empty text or 0.
#include <boost/describe/class.hpp>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// One choice of a build (spell pair, item set, skill order) with its figures.
struct ChoiceRow {
  std::vector<std::int64_t> ids;
  double winRate = 0;   // wins / games
  double pickRate = 0;  // as op.gg gives it
  std::int64_t games = 0;
};
BOOST_DESCRIBE_STRUCT(ChoiceRow, (), (ids, winRate, pickRate, games))

// One counter champion.
struct CounterRow {
  std::string name;
  std::int64_t championId = 0;
  double myWinRate = 0;  // as op.gg gives it
  std::int64_t games = 0;
};
BOOST_DESCRIBE_STRUCT(CounterRow, (), (name, championId, myWinRate, games))

// The "desired_output_fields" of the champion build request (13 paths), the
// benchmark request (2) and the damage-type request (1).
std::span<const std::string_view> opgg_build_fields();
std::span<const std::string_view> opgg_benchmark_fields();
std::span<const std::string_view> opgg_damage_type_fields();

// A path list as the JSON array of texts sent in a request.
boost::json::array opgg_fields_array(std::span<const std::string_view> fields);

// op.gg's position names for a lane ("mid" -> MID, MIDDLE; any lane not
// listed counts as support).
std::span<const std::string_view> opgg_position_names(std::string_view lane);

// The first entry from `next` on that is an object whose "name" is a text
// equal to one of `names` ignoring ASCII case; `next` ends just after it (at
// `end` when none matched). None when nothing matches or `names` is empty.
const boost::json::value* find_named_entry(std::span<const std::string_view> names, const boost::json::value*& next,
                                           const boost::json::value* end);
// The same from the start of an array.
const boost::json::value* find_named_entry(std::span<const std::string_view> names, const boost::json::array& entries);

// The reading rules of op.gg values: the member `key` of an object (null
// otherwise), a JSON whole number that fits signed 64 bits (2.0 is none),
// any JSON number as a double.
const boost::json::value* opgg_member(const boost::json::value* value, std::string_view key);
std::optional<std::int64_t> opgg_whole(const boost::json::value* value);
std::optional<double> opgg_number(const boost::json::value* value);

// The signed-integer elements of the array `value[key]`, in order.
std::vector<std::int64_t> json_int_list(const boost::json::value& value, std::string_view key);

// The text elements of the array `value[key]`, in order; a null `value` gives none.
std::vector<std::string> json_string_list(const boost::json::value* value, std::string_view key);

ChoiceRow read_opgg_choices(const boost::json::value& value);

// One row per element of an array (non-objects give an empty row).
std::vector<CounterRow> read_opgg_counters(const boost::json::value* value);

// {"champion", "desired_output_fields", "game_mode", "lang", "position"} for
// the damage-type request of one champion (upper-cased key).
boost::json::object opgg_tool_arguments(std::string_view champion);

}  // namespace tarnwick
