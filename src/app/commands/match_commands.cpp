#include "app/commands/match_commands.hpp"

#include "app/app_state.hpp"
#include "json/describe.hpp"
#include "matches/history.hpp"
#include "matches/match_fetch.hpp"
#include "matches/seen_players.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

Task<Reply> get_match_ids_command(CommandCall call) {
  auto ids = co_await fetch_match_ids(call.state->matches, call.args.text("platform"), call.args.text("puuid"),
                                      call.args.small("start"), call.args.small("count"),
                                      call.args.opt_small("queue"));
  if (!ids) co_return fail(ids.error());
  co_return json_reply(json::to_value(*ids));
}

Task<Reply> get_matches_command(CommandCall call) {
  std::string platform = call.args.text("platform");
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  auto loaded = co_await fetch_match_summaries(call.state->matches, platform, call.args.texts("ids"));
  if (loaded.summaries.empty() && loaded.first_error) co_return fail(*loaded.first_error);
  co_return json_reply(json::to_value(loaded.summaries));
}

Task<Reply> get_history_command(CommandCall call) {
  HistoryQuery query{.platform = call.args.text("platform"),
                     .puuid = call.args.text("puuid"),
                     .start = call.args.small("start"),
                     .count = call.args.small("count"),
                     .queue = call.args.opt_small("queue"),
                     .before = call.args.opt_integer("before")};
  auto page = co_await get_history(call.state->matches, std::move(query));
  if (!page) co_return fail(page.error());
  co_return json_reply(json::to_value(*page));
}

Task<Reply> seen_players_command(CommandCall call) {
  auto players = co_await seen_players(call.state->matches, call.args.text("platform"));
  if (!players) co_return fail(players.error());
  co_return json_reply(json::to_value(*players));
}

}  // namespace tarnwick
