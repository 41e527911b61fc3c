/*
 * Commands of the Performance screen. The state and refresh commands choose a player from the
 * argument or the signed-in identity. They answer at once when the service already has the state,
 * or return a task that serialises it once it is read. The bench, rank-history and compare
 * commands are plain tasks that await a service and reply with its JSON or its error text.
 */
#include "app/commands/performance_commands.hpp"

#include "app/guards.hpp"
#include "app/state_parts.hpp"
#include "core/json/describe.hpp"
#include "performance/compare_requests.hpp"
#include "performance/game_bench.hpp"
#include "performance/refresh.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

namespace {

// The player named by the call, or the signed-in one (empty label) when the
// call names none or gives an empty puuid. A named puuid must be a valid id:
// two puuids that sanitise alike would otherwise share one report file.
Result<PerfPlayer> choose_player(const Call<PerfPlayerArgs>& call) {
  // An argument that fails to read, or reads with an empty puuid, falls through to the signed-in
  // player instead of failing.
  if (call.args.player) {
    auto player = read_perf_player(call.args.player->value);
    if (player && !player->puuid.empty()) {
      if (auto ok = validate_id(player->puuid); !ok) return fail(ok.error());
      return player;
    }
  }
  auto own = require_identity(*call.state);
  if (!own) return fail(own.error());
  // The empty third field is the empty label that marks the signed-in player.
  return PerfPlayer{own->platform, own->puuid, ""};
}

}  // namespace

// The table's check asks only whether read_perf_player accepts the value. choose_player reads the
// player again when the command runs.
Result<void> check_perf_player_arg(const boost::json::value& value) {
  auto player = read_perf_player(value);
  if (!player) return fail(player.error());
  return {};
}

namespace {

// Both the immediate path and the later path pass through this function, so a state given now and
// one read later are serialised the same way.
Reply state_reply(const Result<PerformanceState>& state) {
  if (!state) return fail(state.error());
  return serialize_performance_state(*state);
}

template <class T>
Task<Reply> reply_later(Task<T> state) {
  co_return state_reply(co_await std::move(state));
}

// The answer now, or the task that answers once the stored report is read.
template <class T>
InlineAnswer answer_state(NowOrLater<T> state) {
  // NowOrLater holds either a T or a Task<T>. A T found here answers inline; otherwise the held
  // task is moved out and wrapped, so its result reaches state_reply once it completes.
  if (auto* now = std::get_if<T>(&state)) return state_reply(std::move(*now));
  return reply_later(std::get<Task<T>>(std::move(state)));
}

}  // namespace

InlineAnswer get_performance_state_command(const Call<PerfPlayerArgs>& call) {
  auto player = choose_player(call);
  // The failure is wrapped in Reply so it converts to the immediate form of InlineAnswer.
  if (!player) return Reply(fail(player.error()));
  return answer_state(performance_state_for(performance_of(*call.state), *player));
}

InlineAnswer start_performance_refresh_command(const Call<PerfPlayerArgs>& call) {
  auto player = choose_player(call);
  if (!player) return Reply(fail(player.error()));
  return answer_state(start_performance_refresh(performance_of(*call.state), *player));
}

Task<Reply> get_game_bench_command(Call<GameBenchArgs> call) {
  std::string platform = std::move(call.args.platform), puuid = std::move(call.args.puuid),
              position = std::move(call.args.position);
  auto answer = co_await game_bench(performance_of(*call.state), std::move(platform), std::move(puuid),
                                    call.args.championId, std::move(position));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(json::to_value(*answer));
}

Task<Reply> get_rank_history_command(CommandCall call) {
  auto own = require_identity(*call.state);
  if (!own) co_return fail(own.error());
  // Rank history always belongs to the signed-in player. With no identity, the command fails
  // before any request.
  auto answer = co_await fetch_rank_history(performance_of(*call.state), std::move(own->puuid));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

Task<Reply> compare_friends_command(CommandCall call) {
  auto answer = co_await fetch_compare_friends(performance_of(*call.state));
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

Task<Reply> compare_opt_in_command(Call<CompareOptInArgs> call) {
  // on stays optional and is passed on unchanged, so an absent value reaches the service as
  // nullopt.
  auto answer = co_await send_compare_opt_in(performance_of(*call.state), call.args.on);
  if (!answer) co_return fail(answer.error());
  co_return json_reply(*answer);
}

}  // namespace tarnwick
