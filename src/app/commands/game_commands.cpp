/*
 * Takes the page's platform, puuid and match id, moves them into one games-layer call, and writes
 * its value as JSON or passes its error text on. Detail and damage both read the match data and
 * the static data, bundled by game_sources; the active game needs only the match data.
 */
#include "app/commands/game_commands.hpp"

#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "games/active_game.hpp"
#include "games/game_damage.hpp"
#include "games/game_detail.hpp"

namespace tarnwick {

namespace {

// A fresh bundle per call, made from the state's shared pointers.
GameSources game_sources(const std::shared_ptr<AppState>& state) {
  return GameSources{matches_of(*state), static_data_of(*state)};
}

}  // namespace

Task<Reply> get_game_command(Call<GameArgs> call) {
  // The arguments are moved out of the call; the call is not read again after this.
  auto view = co_await get_game(game_sources(call.state), std::move(call.args.platform), std::move(call.args.puuid),
                                std::move(call.args.matchId));
  if (!view) co_return fail(view.error());
  co_return game_view_json(*view);
}

Task<Reply> get_game_damage_command(Call<GameArgs> call) {
  auto damage = co_await compute_game_damage(game_sources(call.state), std::move(call.args.platform),
                                             std::move(call.args.puuid), std::move(call.args.matchId));
  if (!damage) co_return fail(damage.error());
  co_return json_reply(json::to_value(*damage));
}

Task<Reply> get_active_game_command(Call<ActiveGameArgs> call) {
  auto game = co_await get_active_game(matches_of(*call.state), std::move(call.args.platform),
                                       std::move(call.args.puuid));
  if (!game) co_return fail(game.error());
  co_return json_reply(json::to_value(*game));
}

}  // namespace tarnwick
