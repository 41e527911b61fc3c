/*
 * Builds the progress page from the match cache and runs the older-games job. progress_view scans
 * every cached summary on the blocking pool and pairs the rows with the job's record.
 * start_load_older claims the job through try_start and spawns load_older_games, which awaits
 * load_older. That scans the saved rows, asks both ranked queues for ids before the oldest saved
 * game and drops ids already saved. It then fetches the rest one by one, publishing total and done
 * as it goes; the last publish records added and exhausted, or the error.
 */
#include "performance/older_games.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <span>
#include <unordered_set>

#include "core/riot/match_ids.hpp"
#include "matches/match_fetch.hpp"
#include "proxy/riot_request.hpp"
#include "riot/document_shapes.hpp"
#include "riot/platform.hpp"
#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Both the page size asked of each queue and the cap on the merged list.
constexpr std::uint32_t kOlderBatch = 50;
constexpr std::uint32_t kRankedSolo = 420;
constexpr std::uint32_t kRankedFlex = 440;

using IdPage = Result<std::vector<std::string>>;

// The ids to load: both queues' pages merged, the saved games left out, the
// 50 newest of the rest. A failed page ends the run (the solo queue's
// failure speaks first).
Task<IdPage> older_ids(std::shared_ptr<Performance> performance, std::string platform, std::string puuid,
                       std::vector<ProgressRow> saved) {
  // epoch_ms is milliseconds while endTime is seconds, hence the division.
  std::int64_t end_time = performance->epoch_ms() / 1000;
  // Rows come oldest first, so the front row is the oldest saved game and the next page starts
  // before it.
  if (!saved.empty()) end_time = saved.front().created / 1000;

  std::vector<Task<IdPage>> pages;
  pages.push_back(fetch_older_match_ids(performance->matches(), platform, puuid, kOlderBatch, kRankedSolo, end_time));
  pages.push_back(fetch_older_match_ids(performance->matches(), platform, puuid, kOlderBatch, kRankedFlex, end_time));
  auto on_throw = [](std::exception_ptr error) -> IdPage { return fail(internal_error(std::move(error))); };
  auto answers = co_await gather(std::move(pages), std::move(on_throw));
  // Pages are checked in the order they were pushed, so a solo failure is returned even when flex
  // failed too.
  for (auto& page : answers)
    if (!page) co_return fail(page.error());

  std::unordered_set<std::string> saved_ids;
  for (const auto& row : saved) saved_ids.insert(row.id);
  std::vector<std::string> ids = merge_match_ids(std::move(*answers[0]), std::move(*answers[1]));
  std::erase_if(ids, [&](const std::string& id) { return saved_ids.contains(id); });
  // Keeps the first 50 of the merged list; 50 solo plus 50 flex ids with 10 already saved leaves
  // 90, cut to 50.
  if (ids.size() > kOlderBatch) ids.resize(kOlderBatch);
  co_return ids;
}

struct Loaded {
  std::uint64_t added = 0;
  bool exhausted = false;
};

// The run up to its end; a failure here is the run's error.
Task<Result<Loaded>> load_older(std::shared_ptr<Performance> performance, std::string platform, std::string puuid) {
  // Captures by value so the blocking-pool task does not refer into this coroutine's frame.
  auto scan = [matches = performance->matches()->match_index(), puuid]() -> Result<std::vector<ProgressRow>> {
    return scan_progress_rows(*matches, puuid);
  };
  auto saved = co_await performance->runtime().run_blocking(std::move(scan));
  if (!saved) co_return fail(saved.error());

  auto ids = co_await older_ids(performance, platform, puuid, std::move(*saved));
  if (!ids) co_return fail(ids.error());
  const std::uint64_t total = ids->size();
  // Fewer ids than a full batch means the history ran out; for example 30 ids gives exhausted
  // true, and 0 ids returns at once without publishing a total.
  Loaded loaded{0, total < kOlderBatch};
  if (total == 0) co_return loaded;

  // The total goes out before the first fetch so the page can show 0 of N.
  performance->older_job().publish([&](JobProgress& p) { p.total = total; });
  std::uint64_t done = 0;
  // One after another: the job walks back through history at an even pace.
  for (auto& id : *ids) {
    auto summary = co_await fetch_match_summary(performance->matches(), platform, std::move(id), true);
    // A failed fetch still counts as done but not as added, and the run goes on to the next id.
    if (summary) ++loaded.added;
    ++done;
    performance->older_job().publish([&](JobProgress& p) { p.done = done; });
  }
  co_return loaded;
}

}  // namespace

std::vector<ProgressRow> scan_progress_rows(MatchCacheIndex& matches, const std::string& puuid) {
  const auto cached = matches.records();
  std::vector<const MatchSummary*> records;
  records.reserve(cached.size());
  // The raw pointers borrow from `cached`, which stays alive until compare_rows returns.
  for (const auto& record : cached) records.push_back(record.get());
  return compare_rows(std::span<const MatchSummary* const>(records), puuid);
}

Task<Result<ProgressView>> progress_view(std::shared_ptr<Performance> performance, std::string puuid) {
  auto scan = [matches = performance->matches()->match_index(), puuid]() -> Result<std::vector<ProgressRow>> {
    return scan_progress_rows(*matches, puuid);
  };
  auto rows = co_await performance->runtime().run_blocking(std::move(scan));
  if (!rows) co_return fail(rows.error());
  co_return ProgressView{std::move(puuid), std::move(*rows), performance->older_job().snapshot()};
}

Task<Result<std::vector<std::string>>> fetch_older_match_ids(std::shared_ptr<MatchData> matches, std::string platform,
                                                             std::string puuid, std::uint32_t count,
                                                             std::uint32_t queue, std::int64_t end_time) {
  // Checked before the puuid is put into the request path.
  if (auto ok = validate_id(puuid); !ok) co_return fail(ok.error());
  auto route = platform_region(platform);
  if (!route) co_return fail("Unknown platform");
  // validate_id confined the puuid to letters, digits, '-' and '_': no encoding needed.
  std::string path = "/lol/match/v5/matches/by-puuid/" + puuid +
                     "/ids?start=0&count=" + std::to_string(std::min(count, kMaxIdsPerPage)) +
                     "&queue=" + std::to_string(queue) + "&endTime=" + std::to_string(std::max<std::int64_t>(end_time, 0));
  // A page that is not an array gives an empty list, and non-text elements are skipped.
  auto reader = [](const bj::value& page) -> Result<std::vector<std::string>> {
    std::vector<std::string> ids;
    if (const auto* array = page.if_array())
      for (const auto& element : *array)
        if (const auto* text = element.if_string()) ids.emplace_back(text->data(), text->size());
    return ids;
  };
  std::optional<Clock::duration> window = std::chrono::seconds(60);
  co_return co_await proxied_riot_request(matches->cache(), std::string(*route), std::move(path), window,
                                          std::move(reader), &is_match_id_page);
}

JobProgress start_load_older(const std::shared_ptr<Performance>& performance, const std::string& platform,
                             const std::string& puuid) {
  // When a run is going, its record is answered untouched and no second task is spawned.
  auto start = performance->older_job().try_start(JobProgress{});
  if (start.started) performance->runtime().spawn(load_older_games(performance, platform, puuid));
  return start.record;
}

Task<void> load_older_games(std::shared_ptr<Performance> performance, std::string platform, std::string puuid) {
  // Placeholder only; both the normal path and the catch overwrite it.
  Result<Loaded> outcome = fail(std::string());
  try {
    outcome = co_await load_older(performance, std::move(platform), std::move(puuid));
  } catch (...) {
    outcome = fail(internal_error(std::current_exception()));
  }
  // The one final publish after success, failure or throw; done and total keep their last values.
  performance->older_job().publish([&](JobProgress& p) {
    p.running = false;
    if (outcome) {
      p.error.reset();
      p.added = outcome->added;
      p.exhausted = outcome->exhausted;
    } else {
      p.error = outcome.error();
      // A failed run shows no added count or exhausted flag from an earlier run.
      p.added = 0;
      p.exhausted = false;
    }
  });
}

}  // namespace tarnwick
