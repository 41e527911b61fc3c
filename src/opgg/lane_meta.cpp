/*
 * Fetches the statistics of all five lanes with one cached tool call and flattens them into
 * LaneMetaRow records. lane_meta_arguments asks for the same seven fields under each lane's list.
 * holds_lane_rows keeps an answer out of the six-hour cache unless some lane has rows.
 * read_lane_meta walks the lanes in kLanes order and tags each row with its lane.
 */
#include "opgg/lane_meta.hpp"

#include <array>
#include <string_view>

#include "core/opgg/readers.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::array<std::string_view, 5> kLanes = {"top", "jungle", "mid", "adc", "support"};

// Missing or mistyped members default to an empty champion and zeros, so a bad entry still gives a
// row rather than dropping it.
LaneMetaRow read_row(std::string_view lane, const bj::value& e) {
  LaneMetaRow row;
  row.position = lane;
  if (const auto* champion = opgg_member(&e, "champion"); champion && champion->is_string())
    row.champion = champion->get_string();
  row.tier = opgg_whole(opgg_member(&e, "tier")).value_or(0);
  row.rank = opgg_whole(opgg_member(&e, "rank")).value_or(0);
  row.winRate = opgg_number(opgg_member(&e, "win_rate")).value_or(0);
  row.pickRate = opgg_number(opgg_member(&e, "pick_rate")).value_or(0);
  row.banRate = opgg_number(opgg_member(&e, "ban_rate")).value_or(0);
  row.roleRate = opgg_number(opgg_member(&e, "role_rate")).value_or(0);
  return row;
}

// Only an answer that gives rows is kept: an empty lane meta would be
// served for six hours.
bool holds_lane_rows(const bj::value& value) {
  for (auto lane : kLanes) {
    bj::error_code ec;
    // A missing path leaves list null with ec set. A lane whose list is missing, not an array or
    // empty is passed over, and one non-empty lane is enough.
    const auto* list = value.find_pointer("/data/positions/" + std::string(lane), ec);
    if (list && list->is_array() && !list->get_array().empty()) return true;
  }
  return false;
}

bj::object lane_meta_arguments() {
  bj::array fields;
  // Each field request takes the form "data.positions.top[].{ban_rate,...}", naming exactly the
  // seven members that read_row reads.
  for (auto lane : kLanes)
    fields.emplace_back("data.positions." + std::string(lane) +
                        "[].{ban_rate,champion,pick_rate,rank,role_rate,tier,win_rate}");
  return bj::object{{"desired_output_fields", std::move(fields)}, {"lang", "en_US"}, {"position", "all"}};
}

}  // namespace

std::vector<LaneMetaRow> read_lane_meta(const bj::value& value) {
  std::vector<LaneMetaRow> rows;
  for (auto lane : kLanes) {
    bj::error_code ec;
    const auto* list = value.find_pointer("/data/positions/" + std::string(lane), ec);
    // A lane without an array is skipped rather than ending the read, so the other lanes still
    // give their rows.
    if (!list || !list->is_array()) continue;
    for (const auto& e : list->get_array()) rows.push_back(read_row(lane, e));
  }
  return rows;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::vector<LaneMetaRow>>> opgg_lane_meta(OpggClient& client) {
  std::string tool = "lol_list_lane_meta_champions";
  auto arguments = lane_meta_arguments();
  auto value = co_await mcp_call_tool(client, std::move(tool), std::move(arguments), kLaneMetaLifetime,
                                      &holds_lane_rows);
  if (!value) co_return fail(value.error());
  co_return read_lane_meta(*value);
}

}  // namespace tarnwick
