/*
 * Commands for match data. Each moves its arguments into a call on the matches service taken from
 * the call's state, awaits it, and answers compact JSON or the service's error text unchanged.
 * Only get_matches checks its platform here; the other commands pass it on as given.
 */
#include "app/commands/match_commands.hpp"

#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "matches/history.hpp"
#include "matches/match_fetch.hpp"
#include "matches/seen_players.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

Task<Reply> get_match_ids_command(Call<MatchIdsArgs> call) {
  auto ids = co_await fetch_match_ids(matches_of(*call.state), std::move(call.args.platform),
                                      std::move(call.args.puuid), call.args.start, call.args.count, call.args.queue);
  if (!ids) co_return fail(ids.error());
  co_return json_reply(json::to_value(*ids));
}

Task<Reply> get_matches_command(Call<MatchesArgs> call) {
  std::string platform = std::move(call.args.platform);
  // The platform is checked before any fetch. It is kept in a named local because the failure text
  // reuses it.
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  auto loaded = co_await fetch_match_summaries(matches_of(*call.state), platform, std::move(call.args.ids));
  // A partial load still succeeds. The first error fails the command only when no summary came
  // back, so 3 ids with 2 loaded answer those 2 and drop the error.
  if (loaded.summaries.empty() && loaded.first_error) co_return fail(*loaded.first_error);
  co_return json_reply(json::to_value(loaded.summaries));
}

Task<Reply> get_history_command(Call<HistoryArgs> call) {
  // Designated initialisers must follow HistoryQuery's declaration order. The optional queue and
  // before pass through unchanged.
  HistoryQuery query{.platform = std::move(call.args.platform),
                     .puuid = std::move(call.args.puuid),
                     .start = call.args.start,
                     .count = call.args.count,
                     .queue = call.args.queue,
                     .before = call.args.before};
  auto page = co_await get_history(matches_of(*call.state), std::move(query));
  if (!page) co_return fail(page.error());
  co_return json_reply(json::to_value(*page));
}

Task<Reply> seen_players_command(Call<SeenPlayersArgs> call) {
  auto players = co_await seen_players(matches_of(*call.state), std::move(call.args.platform));
  if (!players) co_return fail(players.error());
  co_return json_reply(json::to_value(*players));
}

}  // namespace tarnwick
