/*
 * Runs the comparison job: start_compare claims the shared job record, and run_compare_job drives
 * compare_games, which first gets and saves each player's ranked match ids, then fetches every
 * listed match summary concurrently and counts completions through a channel, publishing throttled
 * progress. run_compare_job then publishes a final record with running cleared and the error set
 * from the outcome or a caught exception. The job record, used through try_start, publish and the
 * snapshots, is the state shared with other commands.
 */
#include "performance/compare_job.hpp"

#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/this_coro.hpp>

#include <exception>
#include <utility>
#include <vector>

#include "matches/match_fetch.hpp"
#include "performance/ranked_ids.hpp"
#include "performance/refresh.hpp"
#include "riot/platform.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

// One message per finished game: whether its summary loaded.
using DoneChannel = asio::experimental::concurrent_channel<void(boost::system::error_code, bool)>;

// One player's platform together with that player's ids, so each id is fetched from the platform
// it was listed on.
struct PlayerGames {
  std::string platform;
  std::vector<std::string> ids;
};

// One player's ranked ids of both queues, merged and written as the
// player's ranked-id list.
Task<Result<PlayerGames>> ranked_games(std::shared_ptr<Performance> performance, std::string platform,
                                       std::string puuid) {
  auto ids = co_await ranked_match_ids(performance->matches(), platform, puuid);
  if (!ids) co_return fail(ids.error());
  // The lambda captures its own copies of the folder, puuid and ids, because the ids are moved
  // into the result afterwards.
  auto write = [dir = performance->ranked_ids_dir(), puuid, list = *ids]() -> Result<void> {
    write_ranked_ids(dir, puuid, list);
    return {};
  };
  // write_ranked_ids' own outcome is discarded inside the lambda, so a failed write never fails
  // the job.
  co_await performance->runtime().run_blocking(std::move(write));
  co_return PlayerGames{std::move(platform), std::move(*ids)};
}

// The run up to its end; a failure here is the run's error.
Task<Result<void>> compare_games(std::shared_ptr<Performance> performance, std::string own_platform,
                                 std::string own_puuid, std::string platform, std::string puuid) {
  // Me first, then them: my list is written even when theirs fails.
  std::vector<std::pair<std::string, std::string>> order;
  order.emplace_back(std::move(own_platform), std::move(own_puuid));
  order.emplace_back(std::move(platform), std::move(puuid));
  std::vector<PlayerGames> players;
  // A failure on the first player stops the run before the second player is asked.
  for (auto& [player_platform, player_puuid] : order) {
    auto games = co_await ranked_games(performance, std::move(player_platform), std::move(player_puuid));
    if (!games) co_return fail(games.error());
    players.push_back(std::move(*games));
  }
  // Example: 100 and 80 ids give a total of 180, a game both played counted twice.
  const std::uint64_t total = players[0].ids.size() + players[1].ids.size();
  performance->compare_job().publish([&](JobProgress& p) { p.total = total; });
  // With no games nothing is spawned; run_compare_job still publishes the final record.
  if (total == 0) co_return Result<void>{};

  // Every game at once, a game both played once per player: the match
  // fetch's single flight asks Riot once for it. Room for every message, so
  // a worker never waits to hand its outcome over.
  auto executor = co_await asio::this_coro::executor;
  // The channel's capacity equals total, so every try_send finds room and no completion is lost.
  auto channel = std::make_shared<DoneChannel>(executor, total);
  for (const auto& player : players)
    for (const auto& id : player.ids) {
      // Each spawned fetch sends one message whether it threw, failed or loaded, so the loop below
      // receives exactly total messages.
      auto done = [channel](const std::exception_ptr& error, Result<MatchSummary> summary) {
        channel->try_send(boost::system::error_code{}, !error && summary.has_value());
      };
      asio::co_spawn(executor, fetch_match_summary(performance->matches(), player.platform, id, true),
                     std::move(done));
    }

  std::uint64_t done = 0;
  auto last_emit = performance->clock().now();
  while (done < total) {
    (void)co_await channel->async_receive(asio::use_awaitable);
    ++done;
    const auto now = performance->clock().now();
    // progress_due decides from the last emit time, now, done and total whether to publish; done
    // itself grows on every message.
    if (!progress_due(last_emit, now, done, total)) continue;
    last_emit = now;
    performance->compare_job().publish([&](JobProgress& p) { p.done = done; });
  }
  co_return Result<void>{};
}

}  // namespace

Result<void> check_compare_player(const PerfPlayer& player) {
  // The platform is checked first, so an unknown platform is reported even when the id is also
  // invalid.
  if (!platform_region(player.platform)) return fail("Unknown platform '" + player.platform + "'");
  return validate_id(player.puuid);
}

std::string compare_busy_text(const std::string& label) {
  return "Still loading games for " + label + ". Try again when it's done.";
}

Result<JobProgress> start_compare(const std::shared_ptr<Performance>& performance, const std::string& own_platform,
                                  const std::string& own_puuid, const PerfPlayer& player) {
  JobProgress fresh;
  fresh.puuid = player.puuid;
  fresh.label = player.label;
  auto start = performance->compare_job().try_start(std::move(fresh));
  if (!start.started) {
    // A running job for another player refuses this start; one for the same player is answered as
    // it stands, with no second task.
    if (start.record.puuid != player.puuid) return fail(compare_busy_text(start.record.label));
    return start.record;
  }
  // The task is spawned only when try_start reports a new start.
  performance->runtime().spawn(run_compare_job(performance, own_platform, own_puuid, player.platform, player.puuid));
  return start.record;
}

Task<void> run_compare_job(std::shared_ptr<Performance> performance, std::string own_platform, std::string own_puuid,
                           std::string platform, std::string puuid) {
  // Starts as a failure with empty text; either the awaited result or the catch always replaces
  // it.
  Result<void> outcome = fail(std::string());
  try {
    outcome = co_await compare_games(performance, std::move(own_platform), std::move(own_puuid), std::move(platform),
                                     std::move(puuid));
  } catch (...) {
    outcome = fail(internal_error(std::current_exception()));
  }
  // Runs on every path, after an exception too, so the record never stays running.
  performance->compare_job().publish([&](JobProgress& p) {
    p.running = false;
    if (outcome) p.error.reset();
    else p.error = outcome.error();
  });
}

}  // namespace tarnwick
