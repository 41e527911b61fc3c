/*
 * Commands for op.gg builds and lane meta, matchup tips, the service's tier list and patch
 * changes. Each first takes a local copy of the state pointer. It then awaits the service the
 * state holds and answers JSON, or the error text. The tier list and the patch changes both go
 * through server_data_get, which gets the runtime, the HTTP client, the server session and the
 * cache's "api" folder.
 */
#include "app/commands/opgg_commands.hpp"

#include "app/setup.hpp"
#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "ddragon/static_data_loader.hpp"
#include "opgg/champion_build.hpp"
#include "opgg/lane_meta.hpp"
#include "opgg/tier_list.hpp"
#include "server/service_request.hpp"
#include "tips/matchup_tips.hpp"

namespace tarnwick {

Task<Reply> get_build(Call<BuildArgs> call) {
  auto state = call.state;
  auto data = co_await load_static_data(*static_data_of(*state));
  if (!data) co_return fail(data.error());
  // Champions are keyed by their numeric id as text, so championId 103 is looked up as "103". The
  // matching entry's id field is then the key op.gg is asked with.
  auto entry = (*data)->champions.find(std::to_string(call.args.championId));
  if (entry == (*data)->champions.end()) co_return fail("Unknown champion");
  // Named values, not temporaries inside co_await (g++ 12, see runtime.hpp).
  std::string key = entry->second.id, position = std::move(call.args.position), mode = std::move(call.args.mode);
  auto build = co_await opgg_champion_build(*opgg_of(*state), std::move(key), std::move(position), std::move(mode),
                                            call.args.championId);
  if (!build) co_return fail(build.error());
  co_return json::write_record(*build);
}

Task<Reply> get_lane_meta(CommandCall call) {
  auto state = call.state;
  auto rows = co_await opgg_lane_meta(*opgg_of(*state));
  if (!rows) co_return fail(rows.error());
  co_return json::write_record(*rows);
}

// Parsing the whole record is the check. Any failure text from record_from_value becomes the
// argument's problem, and the parsed value is dropped.
Result<void> check_live_tips_input(const boost::json::value& value) {
  auto input = json::record_from_value<LiveTipsInput>(value);
  if (!input) return fail(input.error());
  return {};
}

Task<Reply> get_matchup_tips(Call<MatchupTipsArgs> call) {
  auto state = call.state;
  TipsRequest request;
  request.championId = call.args.championId;
  request.enemies = std::move(call.args.enemies);
  request.laneOpponent = call.args.laneOpponent;
  request.keystone = call.args.keystone;
  request.buildItems = std::move(call.args.buildItems);
  // The table's check already parsed this value with the same reader, and .value() relies on that.
  // The record is read a second time here to fill the request.
  if (call.args.live) request.live = json::record_from_value<LiveTipsInput>(call.args.live->value).value();
  // The tips service is given only the static data, the op.gg service and the cache folder, all
  // taken from the state.
  TipsServices services{static_data_of(*state), opgg_of(*state), folders_of(*state).cache};
  auto tips = co_await build_matchup_tips(std::move(services), std::move(request));
  if (!tips) co_return fail(tips.error());
  co_return json_reply(matchup_tips_json(*tips));
}

Task<Reply> get_tierlist(Call<TierListArgs> call) {
  // An unknown role fails with tierlist_path's error text before any request is made.
  auto path = tierlist_path(call.args.role);
  if (!path) co_return fail(path.error());
  auto state = call.state;
  auto api_dir = folders_of(*state).cache / "api";
  auto answer = co_await server_data_get(call.app.runtime(), *http_of(*state), *server_of(*state), std::move(api_dir),
                                         std::move(*path));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

Task<Reply> get_patch_changes(CommandCall call) {
  auto state = call.state;
  std::string path(kPatchChangesPath);
  auto api_dir = folders_of(*state).cache / "api";
  auto answer = co_await server_data_get(call.app.runtime(), *http_of(*state), *server_of(*state), std::move(api_dir),
                                         std::move(path));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

}  // namespace tarnwick
