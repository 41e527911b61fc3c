/*
 * Player commands. Each moves its text arguments into a call on the players service taken from the
 * call's state, awaits it, and answers the result or the error text. Profiles, lookups and ranks
 * are written with write_record; the search answers the service's JSON value directly.
 */
#include "app/commands/player_commands.hpp"

#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "players/player_search.hpp"
#include "players/profile.hpp"

namespace tarnwick {

Task<Reply> get_profile_command(Call<PlayerArgs> call) {
  auto profile = co_await get_profile(players_of(*call.state), std::move(call.args.platform),
                                      std::move(call.args.puuid));
  if (!profile) co_return fail(profile.error());
  co_return json::write_record(*profile);
}

Task<Reply> get_ranks_command(Call<PlayerArgs> call) {
  // Ranks use only the players service's cache for the league-entries lookup. The shared pointer
  // is held in a local for as long as that call runs.
  auto players = players_of(*call.state);
  auto entries = co_await league_entries_by_puuid(players->cache(), std::move(call.args.platform),
                                                  std::move(call.args.puuid));
  if (!entries) co_return fail(entries.error());
  co_return json::write_record(*entries);
}

Task<Reply> lookup_player_command(Call<LookupPlayerArgs> call) {
  auto player = co_await lookup_player(players_of(*call.state), std::move(call.args.riotId),
                                       std::move(call.args.platform));
  if (!player) co_return fail(player.error());
  co_return json::write_record(*player);
}

Task<Reply> search_players_command(Call<SearchPlayersArgs> call) {
  auto answer = co_await search_players(players_of(*call.state), std::move(call.args.query),
                                        std::move(call.args.platform));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

}  // namespace tarnwick
