#include "matches/match_fetch.hpp"

#include <algorithm>
#include <chrono>
#include <exception>

#include "matches/match_files.hpp"
#include "proxy/riot_request.hpp"
#include "riot/document_shapes.hpp"
#include "riot/platform.hpp"
#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr auto kIdPageWindow = std::chrono::seconds(60);

std::vector<std::string> string_elements(const bj::value& page) {
  std::vector<std::string> out;
  if (const auto* arr = page.if_array())
    for (const auto& element : *arr)
      if (const auto* s = element.if_string()) out.emplace_back(s->data(), s->size());
  return out;
}

// A full record is never fetched again, so only one that names its players
// is kept: a document whose participants carry no puuid is answered for this
// call and asked for anew next time.
bool names_its_players(const MatchSummary& record) {
  return !record.participants.empty() &&
         std::ranges::none_of(record.participants, [](const Participant& p) { return p.puuid.empty(); });
}

// Riot's document for `id`, read into a record and stored in the match cache.
Task<Result<MatchSummary>> fetch_from_riot(std::shared_ptr<MatchData> data, std::string route, std::string id) {
  // A document about another match would be filed under the wrong name.
  auto reader = [id](const bj::value& document) -> Result<MatchSummary> {
    auto record = parse_match_summary(document);
    if (!record || record->id != id) return fail("Could not read match data");
    return std::move(*record);
  };
  std::string path = "/lol/match/v5/matches/" + id;
  std::optional<Clock::duration> no_window;
  auto record = co_await proxied_riot_request(data->cache(), std::move(route), std::move(path), no_window,
                                              std::move(reader));
  if (!record || !names_its_players(*record)) co_return record;
  auto store = [matches = data->match_index(), copy = *record] { return matches->store(copy); };
  co_await data->runtime().run_blocking(std::move(store));  // best effort: the answer stands either way
  co_return record;
}

}  // namespace

Task<Result<MatchSummary>> fetch_riot_match(std::shared_ptr<MatchData> data, std::string route, std::string id) {
  auto joined = data->flights().join(route + "/" + id);
  if (joined.wait) co_return co_await SummaryFlights::wait(std::move(joined.wait));
  auto answer = co_await fetch_from_riot(data, std::move(route), std::move(id));
  joined.lead->finish(answer);
  co_return answer;
}

Task<Result<std::vector<std::string>>> fetch_match_ids(std::shared_ptr<MatchData> data, std::string platform,
                                                       std::string puuid, std::uint32_t start, std::uint32_t count,
                                                       std::optional<std::uint32_t> queue) {
  if (!validate_id(puuid)) co_return fail("Invalid id");
  auto route = platform_region(platform);
  if (!route) co_return fail("Unknown platform");
  // validate_id confined the puuid to letters, digits, '-' and '_': no encoding needed.
  std::string path = "/lol/match/v5/matches/by-puuid/" + puuid + "/ids?start=" + std::to_string(start) +
                     "&count=" + std::to_string(std::min(count, kMaxIdsPerPage));
  if (queue) path += "&queue=" + std::to_string(*queue);
  auto reader = [](const bj::value& page) -> Result<std::vector<std::string>> { return string_elements(page); };
  std::optional<Clock::duration> window = kIdPageWindow;
  co_return co_await proxied_riot_request(data->cache(), std::string(*route), std::move(path), window,
                                          std::move(reader), &is_match_id_page);
}

Task<Result<MatchSummary>> fetch_match_summary(std::shared_ptr<MatchData> data, std::string platform,
                                               std::string id, bool full_required) {
  if (!validate_id(id)) co_return fail("Invalid id");
  auto read = [dir = data->matches_dir(), id] { return read_cached_summary(dir, id); };
  auto reread = read;
  auto cached = co_await data->runtime().run_blocking(std::move(read));
  // Only `full` decides: version, patch and the record's own id are the reader's business.
  if (cached && (cached->full || !full_required)) co_return std::move(*cached);

  auto route = platform_region(platform);
  if (!route) co_return fail("Unknown platform");
  auto joined = data->flights().join(std::string(*route) + "/" + id);
  if (joined.wait) co_return co_await SummaryFlights::wait(std::move(joined.wait));
  // A flight for this match may have ended between the read above and the
  // join: its record is in the cache now, and Riot is not asked twice.
  auto again = co_await data->runtime().run_blocking(std::move(reread));
  if (again && again->full) {
    joined.lead->finish(*again);
    co_return std::move(*again);
  }
  auto answer = co_await fetch_from_riot(data, std::string(*route), std::move(id));
  joined.lead->finish(answer);
  co_return answer;
}

Task<LoadedSummaries> fetch_match_summaries(std::shared_ptr<MatchData> data, std::string platform,
                                            std::vector<std::string> ids) {
  if (ids.size() > kMaxIdsPerPage) ids.resize(kMaxIdsPerPage);
  LoadedSummaries out;
  if (ids.empty()) co_return out;

  std::vector<Task<Result<MatchSummary>>> tasks;
  tasks.reserve(ids.size());
  for (auto& id : ids) tasks.push_back(fetch_match_summary(data, platform, std::move(id), false));
  auto lost = [](const std::exception_ptr&) -> Result<MatchSummary> {
    return fail("internal error: the match task ended without an answer");
  };
  auto answers = co_await gather(std::move(tasks), std::move(lost));
  for (auto& answer : answers) {
    if (answer) out.summaries.push_back(std::move(*answer));
    else if (!out.first_error) out.first_error = std::move(answer.error());
  }
  co_return out;
}

}  // namespace tarnwick
