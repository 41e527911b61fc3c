#include "app/commands/lcu_commands.hpp"

#include "app/app_state.hpp"
#include "ddragon/static_data_loader.hpp"
#include "core/json/describe.hpp"
#include "lcu/champ_select_spells.hpp"
#include "lcu/live_stats.hpp"

namespace tarnwick {

namespace {

// The static data of the running program; the state keeps the store alive.
StaticDataLoader static_data_of(std::shared_ptr<AppState> state) {
  return [state = std::move(state)]() { return load_static_data(*state->static_data); };
}

}  // namespace

Reply lcu_status_command(const CommandCall& call) {
  return json_reply(json::to_value(current_lcu_status(*call.state->lcu)));
}

Task<Reply> apply_champ_select_spells_command(Call<ChampSelectSpellsArgs> call) {
  auto spells = std::move(call.args.spells);
  if (spells.size() != 2)
    co_return fail(invalid_args("apply_champ_select_spells", "spells",
                                "expected an array of 2 integers, got " + std::to_string(spells.size())));
  // A named loader: the g++ 12 note in runtime/runtime.hpp.
  StaticDataLoader loader = static_data_of(call.state);
  auto applied = co_await apply_champ_select_spells(call.state->lcu, std::move(loader), spells[0], spells[1]);
  if (!applied) co_return fail(applied.error());
  co_return json_reply(json::to_value(*applied));
}

Task<Reply> get_live_stats_command(CommandCall call) {
  auto stats = co_await get_live_stats(*call.state->lcu, call.app.config().liveClientBase);
  if (!stats) co_return fail(stats.error());
  co_return json_reply(json::to_value(*stats));
}

}  // namespace tarnwick
