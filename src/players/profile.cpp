/*
 * Builds a player's profile from five Riot documents fetched concurrently through the pass-through
 * cache, each with its own freshness window and shape check, then offers the profile's ranks as a
 * rank snapshot. riot_document wraps one request with a check run before caching; get_profile
 * gathers five of them and requires the account, summoner and league answers, while mastery and
 * score fall back to empty or zero. league_entries_by_puuid asks for the league document alone.
 */
#include "players/profile.hpp"

#include <chrono>
#include <exception>

#include "players/rank_history.hpp"
#include "proxy/riot_request.hpp"
#include "riot/document_shapes.hpp"
#include "riot/platform.hpp"
#include "core/riot/value_rules.hpp"
#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace bj = boost::json;
using namespace std::chrono_literals;

namespace {

// Freshness windows per document; the profile's league window is shorter than the kLeagueWindow
// used by league_entries_by_puuid.
constexpr Clock::duration kAccountWindow = 600s;
constexpr Clock::duration kSummonerWindow = 300s;
constexpr Clock::duration kProfileLeagueWindow = 120s;  // the profile shows ranks a little fresher
constexpr Clock::duration kMasteryWindow = 3600s;
constexpr Clock::duration kLeagueWindow = 600s;

using DocumentCheck = Result<void> (*)(const bj::value&);

// Used where any document of the right shape may be cached.
Result<void> accept_any(const bj::value&) { return {}; }

// A document that is no account is refused before it is cached, so it never
// replaces a good copy.
Result<void> accept_account(const bj::value& document) {
  auto account = parse_account(document);
  if (!account) return fail(std::move(account.error()));
  return {};
}

// One Riot document through the pass-through; only one of its `shape` is
// kept for later calls. `cache` lives in the state object that the awaiting
// profile holds.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<bj::value>> riot_document(Cache& cache, std::string routing, std::string path, Clock::duration window,
                                      DocumentCheck check, RiotDocumentShape shape) {
  // The check runs inside the reader, so a refused document fails the request and is not kept; an
  // accepted one is returned as a copy.
  auto read = [check](const bj::value& document) -> Result<bj::value> {
    if (auto accepted = check(document); !accepted) return fail(std::move(accepted.error()));
    return document;
  };
  std::optional<Clock::duration> fresh = window;
  co_return co_await proxied_riot_request(cache, std::move(routing), std::move(path), fresh, std::move(read), shape);
}

std::vector<MasteryEntry> read_mastery(const Result<bj::value>& answer) {
  std::vector<MasteryEntry> out;
  // A failed or non-array answer gives an empty list rather than failing the profile.
  if (!answer || !answer->is_array()) return out;
  for (const auto& element : answer->get_array())
    out.push_back(MasteryEntry{.championId = json_i64(element, "championId"),
                               .level = json_i64(element, "championLevel"),
                               .points = json_i64(element, "championPoints"),
                               .lastPlayTime = json_i64(element, "lastPlayTime")});
  return out;
}

}  // namespace

Task<Result<Profile>> get_profile(std::shared_ptr<Players> players, std::string platform, std::string puuid) {
  auto account_route = account_region(platform);
  if (!account_route) co_return fail("Unknown platform '" + platform + "'");
  // Both checks happen before any request is started.
  if (!validate_id(puuid)) co_return fail("Invalid id");

  // validate_id confined the puuid to letters, digits, '-' and '_': no encoding needed.
  Cache& cache = players->cache();
  // The push order fixes the indices read after gather: 0 account, 1 summoner, 2 league, 3 top
  // mastery, 4 score.
  std::vector<Task<Result<bj::value>>> requests;
  requests.push_back(riot_document(cache, std::string(*account_route), "/riot/account/v1/accounts/by-puuid/" + puuid,
                                   kAccountWindow, &accept_account, &any_riot_document));
  requests.push_back(riot_document(cache, platform, "/lol/summoner/v4/summoners/by-puuid/" + puuid, kSummonerWindow,
                                   &accept_any, &is_summoner_document));
  requests.push_back(riot_document(cache, platform, "/lol/league/v4/entries/by-puuid/" + puuid,
                                   kProfileLeagueWindow, &accept_any, &is_object_list));
  requests.push_back(riot_document(cache, platform,
                                   "/lol/champion-mastery/v4/champion-masteries/by-puuid/" + puuid + "/top?count=5",
                                   kMasteryWindow, &accept_any, &is_object_list));
  requests.push_back(riot_document(cache, platform, "/lol/champion-mastery/v4/scores/by-puuid/" + puuid,
                                   kMasteryWindow, &accept_any, &is_mastery_score));
  // An exception in one request becomes an error result in its slot, so the answers keep one entry
  // per request.
  auto lost = [](std::exception_ptr failure) -> Result<bj::value> { return fail(internal_error(std::move(failure))); };
  // All five finish, whichever fails: a join, not a race.
  auto answers = co_await gather(std::move(requests), std::move(lost));
  const auto& [account_doc, summoner, league, top_mastery, score] =
      std::tie(answers[0], answers[1], answers[2], answers[3], answers[4]);

  // The account, summoner and league answers are required; the first error among them fails the
  // whole profile.
  if (!account_doc) co_return fail(account_doc.error());
  // Parsed again here for its fields; accept_account only checked it before caching.
  auto account = parse_account(*account_doc);
  if (!account) co_return fail(std::move(account.error()));
  if (!summoner) co_return fail(summoner.error());
  if (!league) co_return fail(league.error());

  Profile profile{.puuid = std::move(account->puuid),
                  .gameName = std::move(account->gameName),
                  .tagLine = std::move(account->tagLine),
                  .level = json_i64(*summoner, "summonerLevel"),
                  .iconId = json_i64(*summoner, "profileIconId"),
                  .ranks = parse_league_entries(*league),
                  .mastery = read_mastery(top_mastery),
                  .masteryScore = score ? riot::int_rule(&*score) : 0};
  // Uses the puuid as asked, since account->puuid was moved into the profile above.
  offer_rank_snapshot(players, puuid, profile.ranks);
  co_return profile;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<std::vector<RankEntry>>> league_entries_by_puuid(Cache& cache, std::string platform, std::string puuid) {
  // Checks platform_region rather than account_region, since this request goes to the platform
  // itself, not to its account region.
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  if (!validate_id(puuid)) co_return fail("Invalid id");
  auto read = [](const bj::value& document) -> Result<std::vector<RankEntry>> {
    return parse_league_entries(document);
  };
  std::string path = "/lol/league/v4/entries/by-puuid/" + puuid;
  // Same path as the profile's league request, but with the 600 s window instead of 120 s.
  std::optional<Clock::duration> window = kLeagueWindow;
  co_return co_await proxied_riot_request(cache, std::move(platform), std::move(path), window, std::move(read),
                                          &is_object_list);
}

}  // namespace tarnwick
