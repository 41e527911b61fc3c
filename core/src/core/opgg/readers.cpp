/*
 * Turns op.gg answers, already parsed into JSON, into rows, and builds the parts of the requests
 * sent to op.gg. Every reader goes through opgg_member, opgg_whole and opgg_number, so a missing
 * member, a non-object or a mistyped value yields 0, an empty text or an empty list instead of
 * failing. The fixed path lists feed opgg_fields_array to make a request's
 * "desired_output_fields". opgg_position_names and find_named_entry together pick a lane's entry
 * out of an answer's list by its name.
 */
#include "core/opgg/readers.hpp"

#include <array>
#include <limits>

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Sent exactly as written; the span returned by opgg_build_fields views this array, which lives
// for the whole program, so callers may keep the span.
constexpr std::array<std::string_view, 13> build_fields = {
    "data.summary.average_stats.{ban_rate,kda,pick_rate,play,rank,tier,win_rate}",
    "data.runes.{id,pick_rate,play,primary_page_id,primary_rune_ids[],secondary_page_id,secondary_rune_ids[],"
    "stat_mod_ids[],win}",
    "data.summoner_spells.{ids[],ids_names[],pick_rate,play,win}",
    "data.starter_items.{ids[],ids_names[],pick_rate,play,win}",
    "data.boots.{ids[],ids_names[],pick_rate,play,win}",
    "data.core_items.{ids[],ids_names[],pick_rate,play,win}",
    "data.fourth_items[].{ids[],ids_names[],pick_rate,play,win}",
    "data.fifth_items[].{ids[],ids_names[],pick_rate,play,win}",
    "data.sixth_items[].{ids[],ids_names[],pick_rate,play,win}",
    "data.skills.{order[],pick_rate,play,win}",
    "data.skill_masteries.{ids[],pick_rate,play,win}",
    "data.weak_counters[].{champion_id,champion_name,counter_win_rate,my_win_rate,play,win,win_rate}",
    "data.strong_counters[].{champion_id,champion_name,counter_win_rate,my_win_rate,play,win,win_rate}",
};
constexpr std::array<std::string_view, 2> benchmark_fields = {
    "data.summary.positions[].name",
    "data.summary.positions[].stats.{kda,play,win_rate}",
};
constexpr std::array<std::string_view, 1> damage_type_fields = {"data.damage_type"};

// Matched against an answer's "name" ignoring ASCII case, so a lane with two entries accepts
// either spelling: "mid" finds an entry named "MIDDLE" as well as one named "mid".
constexpr std::array<std::string_view, 1> top_names = {"TOP"};
constexpr std::array<std::string_view, 1> jungle_names = {"JUNGLE"};
constexpr std::array<std::string_view, 2> mid_names = {"MID", "MIDDLE"};
constexpr std::array<std::string_view, 2> adc_names = {"ADC", "BOTTOM"};
constexpr std::array<std::string_view, 2> support_names = {"SUPPORT", "UTILITY"};

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

// Shorthand for opgg_member on a reference, which can never be null.
const bj::value* member(const bj::value& v, std::string_view key) { return opgg_member(&v, key); }

// A JSON integer that fits signed 64 bits, else 0.
std::int64_t as_signed(const bj::value* v) { return opgg_whole(v).value_or(0); }

// Any JSON number as a double, else 0.
double as_number(const bj::value* v) { return opgg_number(v).value_or(0.0); }

}  // namespace

const bj::value* opgg_member(const bj::value* value, std::string_view key) {
  const auto* obj = value ? value->if_object() : nullptr;
  return obj ? obj->if_contains(key) : nullptr;
}

// Only JSON integers count: a double such as 2.0 gives none, and an unsigned value above the int64
// maximum (for example 2^63) gives none instead of wrapping to a negative number.
std::optional<std::int64_t> opgg_whole(const bj::value* v) {
  if (!v) return std::nullopt;
  if (const auto* i = v->if_int64()) return *i;
  if (const auto* u = v->if_uint64(); u && *u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return static_cast<std::int64_t>(*u);
  return std::nullopt;
}

// int64, uint64 and double all convert; anything else, including a numeric text, gives none.
std::optional<double> opgg_number(const bj::value* v) {
  if (!v || !v->is_number()) return std::nullopt;
  return v->to_number<double>();
}

std::span<const std::string_view> opgg_build_fields() { return build_fields; }
std::span<const std::string_view> opgg_benchmark_fields() { return benchmark_fields; }
std::span<const std::string_view> opgg_damage_type_fields() { return damage_type_fields; }

bj::array opgg_fields_array(std::span<const std::string_view> fields) {
  bj::array out;
  out.reserve(fields.size());
  for (auto f : fields) out.emplace_back(bj::string_view(f));
  return out;
}

std::span<const std::string_view> opgg_position_names(std::string_view lane) {
  if (lane == "top") return top_names;
  if (lane == "jungle") return jungle_names;
  if (lane == "mid") return mid_names;
  if (lane == "adc") return adc_names;
  return support_names;
}

// Moves next past every entry it examines, the match included, so a caller can call again with the
// same next to find the following match. Entries that are not objects or lack a text "name" are
// skipped.
const bj::value* find_named_entry(std::span<const std::string_view> names, const bj::value*& next,
                                  const bj::value* end) {
  // With nothing to look for, the range counts as consumed, so a loop that resumes from next stops
  // at once.
  if (names.empty()) {
    next = end;
    return nullptr;
  }
  while (next != end) {
    const bj::value* entry = next++;
    const auto* name = member(*entry, "name");
    if (!name || !name->is_string()) continue;
    for (auto wanted : names)
      if (equals_ignoring_ascii_case(name->get_string(), wanted)) return entry;
  }
  return nullptr;
}

const bj::value* find_named_entry(std::span<const std::string_view> names, const bj::array& entries) {
  const bj::value* next = entries.data();
  return find_named_entry(names, next, entries.data() + entries.size());
}

// Doubles, texts and unsigned values above the int64 maximum are dropped, so the result can be
// shorter than the array and positions need not line up.
std::vector<std::int64_t> json_int_list(const bj::value& value, std::string_view key) {
  std::vector<std::int64_t> out;
  const auto* list = member(value, key);
  if (!list || !list->is_array()) return out;
  for (const auto& e : list->get_array()) {
    if (e.is_int64()) out.push_back(e.get_int64());
    else if (e.is_uint64() && e.get_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      out.push_back(static_cast<std::int64_t>(e.get_uint64()));
  }
  return out;
}

std::vector<std::string> json_string_list(const bj::value* value, std::string_view key) {
  std::vector<std::string> out;
  const auto* list = value ? member(*value, key) : nullptr;
  if (!list || !list->is_array()) return out;
  for (const auto& e : list->get_array())
    if (const auto* s = e.if_string()) out.emplace_back(s->data(), s->size());
  return out;
}

// play is read twice: games only when it is a whole number, the rate from any number. Example:
// play 200 and win 110 give games 200 and winRate 0.55; a play of 0 or none gives winRate 0 rather
// than a division by zero.
ChoiceRow read_opgg_choices(const bj::value& value) {
  ChoiceRow row;
  if (!value.is_object()) return row;
  row.ids = json_int_list(value, "ids");
  row.games = as_signed(member(value, "play"));
  double play = as_number(member(value, "play"));
  row.winRate = play > 0 ? as_number(member(value, "win")) / play : 0.0;
  row.pickRate = as_number(member(value, "pick_rate"));
  return row;
}

// A non-array gives no rows; otherwise each element makes exactly one row, so row positions match
// element positions.
std::vector<CounterRow> read_opgg_counters(const bj::value* value) {
  std::vector<CounterRow> out;
  const auto* list = value ? value->if_array() : nullptr;
  if (!list) return out;
  out.reserve(list->size());
  for (const auto& e : *list) {
    CounterRow row;
    if (e.is_object()) {
      row.championId = as_signed(member(e, "champion_id"));
      if (const auto* name = member(e, "champion_name"); name && name->is_string()) row.name = name->get_string();
      row.myWinRate = as_number(member(e, "my_win_rate"));
      row.games = as_signed(member(e, "play"));
    }
    out.push_back(std::move(row));
  }
  return out;
}

// Only ASCII a-z are upper-cased; other bytes pass through unchanged. Game mode, language and
// position are the same for every champion.
bj::object opgg_tool_arguments(std::string_view champion) {
  std::string key(champion);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A free object: members in ascending key order.
  bj::object args;
  args.reserve(5);
  args.emplace("champion", key);
  // The damage-type request asks for its single path only.
  args.emplace("desired_output_fields", opgg_fields_array(damage_type_fields));
  args.emplace("game_mode", "ranked");
  args.emplace("lang", "en_US");
  args.emplace("position", "mid");
  return args;
}

}  // namespace tarnwick
