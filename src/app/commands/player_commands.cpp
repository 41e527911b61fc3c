#include "app/commands/player_commands.hpp"

#include "app/app_state.hpp"
#include "json/describe.hpp"
#include "players/player_search.hpp"
#include "players/profile.hpp"

namespace tarnwick {

Task<Reply> get_profile_command(CommandCall call) {
  auto profile = co_await get_profile(call.state->players, call.args.text("platform"), call.args.text("puuid"));
  if (!profile) co_return fail(profile.error());
  co_return json::write_record(*profile);
}

Task<Reply> get_ranks_command(CommandCall call) {
  auto players = call.state->players;
  auto entries = co_await league_entries_by_puuid(players->cache(), call.args.text("platform"),
                                                  call.args.text("puuid"));
  if (!entries) co_return fail(entries.error());
  co_return json::write_record(*entries);
}

Task<Reply> lookup_player_command(CommandCall call) {
  auto player = co_await lookup_player(call.state->players, call.args.text("riotId"), call.args.text("platform"));
  if (!player) co_return fail(player.error());
  co_return json::write_record(*player);
}

Task<Reply> search_players_command(CommandCall call) {
  auto answer = co_await search_players(call.state->players, call.args.text("query"), call.args.text("platform"));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

}  // namespace tarnwick
