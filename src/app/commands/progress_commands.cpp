/*
 * Commands of the progress page and the compare view. The three at-once commands read or start a
 * job and answer its progress snapshot. The two tasks build a view around the signed-in player and
 * write it as a record. Every command except compare_state needs the signed-in identity.
 */
#include "app/commands/progress_commands.hpp"

#include "app/guards.hpp"
#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "performance/compare_job.hpp"
#include "performance/compare_view.hpp"
#include "performance/older_games.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

Reply compare_state_command(const CommandCall& call) {
  return serialize_job_progress(performance_of(*call.state)->compare_job().snapshot());
}

Reply start_load_older_command(const CommandCall& call) {
  auto own = require_identity(*call.state);
  if (!own) return fail(own.error());
  return serialize_job_progress(start_load_older(performance_of(*call.state), own->platform, own->puuid));
}

Reply start_compare_command(const Call<StartCompareArgs>& call) {
  // The table's check has already accepted the argument's shape.
  auto player = read_perf_player(call.args.player.value);
  if (!player) return fail(player.error());
  // Accepting the shape is not enough: check_compare_player also judges the player. Both checks
  // run before the identity lookup and before any job starts.
  if (auto ok = check_compare_player(*player); !ok) return fail(ok.error());
  auto own = require_identity(*call.state);
  if (!own) return fail(own.error());
  auto started = start_compare(performance_of(*call.state), own->platform, own->puuid, *player);
  if (!started) return fail(started.error());
  return serialize_job_progress(*started);
}

Task<Reply> get_progress_command(CommandCall call) {
  auto own = require_identity(*call.state);
  if (!own) co_return fail(own.error());
  auto view = co_await progress_view(performance_of(*call.state), std::move(own->puuid));
  if (!view) co_return fail(view.error());
  co_return json::write_record(*view);
}

Task<Reply> compare_view_command(Call<CompareViewArgs> call) {
  std::string puuid = std::move(call.args.puuid);
  // The other player's puuid is validated before the identity, so a bad id fails even when no one
  // is signed in.
  if (auto ok = validate_id(puuid); !ok) co_return fail(ok.error());
  auto own = require_identity(*call.state);
  if (!own) co_return fail(own.error());
  auto view = co_await compare_view(performance_of(*call.state), std::move(own->puuid), std::move(puuid),
                                    std::move(call.args.role), call.args.champion);
  // compare_view yields the view itself, not a Result, so this command can fail only on the id or
  // the identity.
  co_return json::write_record(view);
}

}  // namespace tarnwick
