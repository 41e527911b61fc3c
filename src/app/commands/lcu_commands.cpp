/*
 * Binds the League-client commands to the application state. Each command takes the client
 * connection, or a loader of the static data, from the call's state and turns the service's result
 * into a JSON reply or its error text. The status command answers at once; the spell and
 * live-stats commands are coroutines that await their service.
 */
#include "app/commands/lcu_commands.hpp"

#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "ddragon/static_data_loader.hpp"
#include "lcu/champ_select_spells.hpp"
#include "lcu/live_stats.hpp"

namespace tarnwick {

namespace {

// The static data of the running program; the state keeps the store alive.
StaticDataLoader static_data_loader(std::shared_ptr<AppState> state) {
  // The lambda owns its own copy of the state's shared pointer, so the store stays alive for every
  // call of the loader, even after the command's frame is gone.
  return [state = std::move(state)]() { return load_static_data(*static_data_of(*state)); };
}

}  // namespace

Reply lcu_status_command(const CommandCall& call) {
  return json_reply(json::to_value(current_lcu_status(*lcu_of(*call.state))));
}

Task<Reply> apply_champ_select_spells_command(Call<ChampSelectSpellsArgs> call) {
  auto spells = std::move(call.args.spells);
  // Exactly two ids are needed because spells[0] and spells[1] are read below without a bounds
  // check; [4] answers "got 1" instead.
  if (spells.size() != 2)
    co_return fail(invalid_args("apply_champ_select_spells", "spells",
                                "expected an array of 2 integers, got " + std::to_string(spells.size())));
  // A named loader: the g++ 12 note in runtime/runtime.hpp.
  StaticDataLoader loader = static_data_loader(call.state);
  auto applied = co_await apply_champ_select_spells(lcu_of(*call.state), std::move(loader), spells[0], spells[1]);
  if (!applied) co_return fail(applied.error());
  co_return json_reply(json::to_value(*applied));
}

Task<Reply> get_live_stats_command(CommandCall call) {
  auto stats = co_await get_live_stats(*lcu_of(*call.state), call.app.config().liveClientBase);
  if (!stats) co_return fail(stats.error());
  co_return json_reply(json::to_value(*stats));
}

}  // namespace tarnwick
