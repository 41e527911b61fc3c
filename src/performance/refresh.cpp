/*
 * Runs the Performance refresh for one player at a time and answers the screen's state commands.
 * start_performance_refresh claims the shared record under its lock and spawns
 * run_performance_refresh, which awaits refresh_report. That reads league entries and static data,
 * fetches ranked ids from both queues, then every match at once, collecting outcomes through a
 * channel and emitting throttled partial reports. It ends by asking op.gg for averages the patch
 * lacks and writing the final report to disk. performance_state_for answers from the running
 * record, the in-memory stored reports, or a blocking read of the stored file.
 */
#include "performance/refresh.hpp"

#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/this_coro.hpp>

#include <chrono>
#include <exception>
#include <vector>

#include "core/riot/match_ids.hpp"
#include "core/ranks/rank.hpp"
#include "matches/match_fetch.hpp"
#include "performance/bench_cache.hpp"
#include "performance/ranked_ids.hpp"
#include "performance/report_file.hpp"
#include "players/profile.hpp"
#include "core/report/cards.hpp"
#include "core/report/performance_report.hpp"
#include "runtime/gather.hpp"
#include "ddragon/static_data_loader.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

using namespace std::chrono_literals;

// Minimum gap between partial-report emits; progress_due lets the last outcome through regardless.
constexpr auto kProgressInterval = 300ms;
constexpr std::uint32_t kRankedSolo = 420;
constexpr std::uint32_t kRankedFlex = 440;

using Outcome = Result<MatchSummary>;
using OutcomeChannel = asio::experimental::concurrent_channel<void(boost::system::error_code, Outcome)>;
using IdPage = Result<std::vector<std::string>>;

std::int64_t wall_clock_ms() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // Clamped so a clock set before 1970 never gives a negative report time.
  return ms < 0 ? 0 : ms;
}

// One op.gg average the report lacks, in the order the cards ask for it.
struct PendingBench {
  std::string key;
  std::string champion_key;
  std::string champion_name;
  std::string lane;
};

// Walks the cards in order and keeps each champion-lane-tier key the map lacks once. Cards with an
// unrecognized role or an unknown champion are skipped, and two cards of the same champion in the
// same lane give one entry.
std::vector<PendingBench> missing_benchmarks(const std::vector<MatchSummary>& matches, const std::string& puuid,
                                             const BenchMap& benches, const std::string& tier,
                                             const StaticData& data) {
  std::vector<PendingBench> pending;
  for (const auto& card : group_cards(matches, puuid)) {
    auto lane = normalize_role(card.role);
    if (!lane) continue;
    auto champion = data.champions.find(std::to_string(card.championId));
    if (champion == data.champions.end()) continue;
    std::string key = bench_key(champion->second.id, *lane, tier);
    // A key mapped to an empty optional counts as present, so a known "no average" is not asked
    // again.
    if (benches.contains(key)) continue;
    bool queued = false;
    for (const auto& p : pending) queued = queued || p.key == key;
    if (!queued) pending.push_back({std::move(key), champion->second.id, champion->second.name, *lane});
  }
  return pending;
}

// The refresh up to its final report; a failure here is the run's error.
Task<Result<Report>> refresh_report(std::shared_ptr<Performance> performance, std::string platform,
                                    std::string puuid) {
  std::vector<std::string> notes;
  auto entries = co_await league_entries_by_puuid(performance->cache(), platform, puuid);
  // Unavailable entries only cost the rank comparison.
  const auto rank = rank_comparison(entries ? std::span<const RankEntry>(*entries) : std::span<const RankEntry>());
  if (rank.note) notes.push_back(*rank.note);

  auto loaded = co_await load_static_data(performance->static_data());
  if (!loaded) co_return fail(loaded.error());
  const SharedStaticData static_data = *loaded;
  const StaticData& data = *static_data;
  BenchMap benches = co_await performance->benchmarks().entries(performance->runtime(), data.version);

  auto ids = co_await ranked_match_ids(performance->matches(), platform, puuid);
  if (!ids) co_return fail(ids.error());
  // Written before any match is fetched, so the compare view gets the list even if the refresh
  // fails later.
  write_ranked_ids(performance->ranked_ids_dir(), puuid, *ids);

  const std::uint64_t total = ids->size();
  // The total is sent before any outcome arrives, so the page can show 0 of N.
  performance->emit(performance->update([&](PerformanceState& s) { s.total = total; }));

  // Every match at once; the request services pace them. Room for every
  // outcome, so a worker never waits to hand its outcome over.
  auto executor = co_await asio::this_coro::executor;
  auto channel = std::make_shared<OutcomeChannel>(executor, ids->size());
  for (const auto& id : *ids) {
    // Runs when each spawned fetch finishes; a throw becomes a failed outcome, so every id sends
    // exactly one message and the loop below reaches total.
    auto done = [channel](const std::exception_ptr& error, Outcome outcome) {
      if (error) outcome = fail(internal_error(error));
      channel->try_send(boost::system::error_code{}, std::move(outcome));
    };
    asio::co_spawn(executor, fetch_match_summary(performance->matches(), platform, id, true), std::move(done));
  }

  std::vector<MatchSummary> matches;
  matches.reserve(ids->size());
  std::uint64_t done = 0, failed = 0;
  auto last_emit = performance->clock().now();
  // Counts outcomes received, not successes, so it ends after total messages; with zero ids it
  // never waits.
  while (done < total) {
    Outcome outcome = co_await channel->async_receive(asio::use_awaitable);
    ++done;
    if (outcome) matches.push_back(std::move(*outcome));
    else ++failed;
    const auto now = performance->clock().now();
    if (!progress_due(last_emit, now, done, total)) continue;
    last_emit = now;
    // Partial reports see the averages as loaded; fetched ones come with the final report.
    Report partial = build_performance_report(matches, puuid, benches, rank.tier, data, wall_clock_ms(), {});
    performance->emit(performance->update([&](PerformanceState& s) {
      s.done = done;
      s.report = std::move(partial);
    }));
  }
  // For example "3 of 100 games couldn't be loaded and were skipped."
  if (failed > 0)
    notes.push_back(std::to_string(failed) + " of " + std::to_string(total) +
                    " games couldn't be loaded and were skipped.");

  // Averages are keyed by tier, so without a tier op.gg is never asked.
  if (rank.tier) {
    BenchMap added;
    // One at a time: op.gg is asked only for what this patch has not answered.
    for (auto& pending : missing_benchmarks(matches, puuid, benches, *rank.tier, data)) {
      auto average = co_await fetch_opgg_benchmark(performance->opgg(), pending.champion_key, pending.lane, *rank.tier);
      // A failed request leaves the key absent from both maps, so the next refresh asks again.
      if (!average) {
        notes.push_back("op.gg average for " + pending.champion_name + " unavailable (" + average.error() + ").");
        continue;
      }
      std::optional<Bench> bench;
      if (*average) bench = Bench{*rank.tier, (*average)->winRate, (*average)->kda, (*average)->games};
      // `benches` feeds the final report, while `added` carries only the new answers to the shared
      // store.
      benches[pending.key] = bench;
      added[pending.key] = std::move(bench);
    }
    // Merged into the patch's shared map, so what get_game_bench stored meanwhile stays.
    if (!added.empty()) co_await performance->benchmarks().add(performance->runtime(), data.version, std::move(added));
  }

  Report report =
      build_performance_report(matches, puuid, benches, rank.tier, data, wall_clock_ms(), std::move(notes));
  // The in-memory copy is updated only after the file write succeeds, so it never holds a report
  // the disk lacks.
  if (write_performance_file(performance->reports_dir(), puuid, report)) performance->stored_reports().put(puuid, report);
  co_return report;
}

}  // namespace

Task<Result<std::vector<std::string>>> ranked_match_ids(std::shared_ptr<MatchData> matches, std::string platform,
                                                        std::string puuid) {
  std::vector<Task<IdPage>> pages;
  pages.push_back(fetch_match_ids(matches, platform, puuid, 0, 100, kRankedSolo));
  pages.push_back(fetch_match_ids(matches, platform, puuid, 0, 100, kRankedFlex));
  auto on_throw = [](std::exception_ptr error) -> IdPage { return fail(internal_error(std::move(error))); };
  auto answers = co_await gather(std::move(pages), std::move(on_throw));
  // The solo queue's failure speaks first.
  for (auto& page : answers)
    if (!page) co_return fail(page.error());
  co_return merge_match_ids(std::move(*answers[0]), std::move(*answers[1]));
}

bool progress_due(Clock::time_point last_emit, Clock::time_point now, std::uint64_t done, std::uint64_t total) {
  // The now >= last_emit test covers a clock that went backward: then only the final outcome emits
  // until time passes last_emit again. With the last emit at 0 ms and 5 of 20 done, 250 ms gives
  // false and 300 ms gives true.
  return done == total || (now >= last_emit && now - last_emit >= kProgressInterval);
}

std::string refresh_busy_text(const std::string& label) {
  // An empty label reads as "your account".
  return "A Performance refresh for " + (label.empty() ? std::string("your account") : label) +
         " is still running. Try again when it's done.";
}

namespace {

// The answer for a player whose refresh is not the one running: the report
// stored for the player when there is one, the rest from the record's copy.
PerformanceState state_beside(const PerformanceState& copy, const PerfPlayer& player,
                              const StoredReports::Entry& stored) {
  const bool same = copy.puuid == player.puuid;
  PerformanceState answer;
  answer.puuid = player.puuid;
  // The label names the player the running refresh belongs to and is filled only while a run is
  // going.
  answer.label = copy.running ? copy.label : std::string();
  // A stored report is preferred to the record's report, which is used only for the same player.
  if (stored) answer.report = *stored;
  else if (same) answer.report = copy.report;
  // Another player's error is never shown as this player's.
  if (same) answer.error = copy.error;
  answer.busyOther = copy.running;
  return answer;
}

Task<StoredReports::Entry> read_stored_report(std::shared_ptr<Performance> performance, std::string puuid) {
  // Captures by value so the blocking read owns its puuid and keeps Performance alive.
  auto read = [performance, puuid = std::move(puuid)] { return performance->stored_reports().load(puuid); };
  co_return co_await performance->runtime().run_blocking(std::move(read));
}

Task<PerformanceState> state_after_read(std::shared_ptr<Performance> performance, PerfPlayer player,
                                        PerformanceState copy) {
  auto read = read_stored_report(performance, player.puuid);
  auto stored = co_await std::move(read);
  co_return state_beside(copy, player, stored);
}

// The started run's record gets the stored report once it is read, unless
// the run has a report of its own by then (a partial one is newer).
Task<Result<PerformanceState>> started_after_read(std::shared_ptr<Performance> performance, std::string puuid) {
  auto read = read_stored_report(performance, puuid);
  auto stored = co_await std::move(read);
  co_return performance->update([&](PerformanceState& s) {
    // The puuid check keeps the stored report out of a record that another player's run has taken
    // over during the read.
    if (stored && s.puuid == puuid && !s.report) s.report = *stored;
  });
}

}  // namespace

NowOrLater<PerformanceState> performance_state_for(const std::shared_ptr<Performance>& performance,
                                                   const PerfPlayer& player) {
  PerformanceState copy = performance->snapshot();
  // A running refresh for this player is answered as is, including its partial report.
  if (copy.running && copy.puuid == player.puuid) return copy;
  if (auto known = performance->stored_reports().find(player.puuid)) return state_beside(copy, player, *known);
  // Neither running nor known in memory: the stored file is read off the runtime thread.
  return state_after_read(performance, player, std::move(copy));
}

NowOrLater<Result<PerformanceState>> start_performance_refresh(const std::shared_ptr<Performance>& performance,
                                                               const PerfPlayer& player) {
  // Looked up before the record's lock is taken: the copy has a lock of its own.
  const auto known = performance->stored_reports().find(player.puuid);
  std::optional<std::string> busy;
  bool started = false;
  PerformanceState answer = performance->update([&](PerformanceState& s) {
    // A start while the same player's refresh runs answers the running record and spawns nothing;
    // for another player it fails with the busy text.
    if (s.running) {
      if (s.puuid != player.puuid) busy = refresh_busy_text(s.label);
      return;
    }
    // The reset clears the previous run's progress, error and report.
    s = PerformanceState{};
    s.running = true;
    s.puuid = player.puuid;
    s.label = player.label;
    // A set `known` means the player is already known in memory; its inner value is the report
    // when one exists.
    if (known && *known) s.report = **known;
    started = true;
  });
  if (busy) return Result<PerformanceState>(fail(std::move(*busy)));
  if (!started) return Result<PerformanceState>(std::move(answer));
  performance->runtime().spawn(run_performance_refresh(performance, player.platform, player.puuid));
  // Otherwise the answer waits for the disk read, so the page gets the stored report at once.
  if (known) return Result<PerformanceState>(std::move(answer));
  return started_after_read(performance, player.puuid);
}

Task<void> run_performance_refresh(std::shared_ptr<Performance> performance, std::string platform,
                                   std::string puuid) {
  // Placeholder only; both the normal path and the catch overwrite it.
  Result<Report> outcome = fail(std::string());
  try {
    outcome = co_await refresh_report(performance, std::move(platform), std::move(puuid));
  } catch (...) {
    outcome = fail(internal_error(std::current_exception()));
  }
  // The final perf-update always clears running. On failure the last partial or stored report
  // stays beside the error.
  performance->emit(performance->update([&](PerformanceState& s) {
    s.running = false;
    if (outcome) {
      s.report = std::move(*outcome);
      s.error.reset();
    } else {
      s.error = outcome.error();
    }
  }));
}

}  // namespace tarnwick
