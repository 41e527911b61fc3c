/*
 * Turns user input into requests: an exact Riot ID goes to the account lookup, free text to the
 * service's search endpoint, each only after the platform passes platform_region.
 */
#include "players/player_search.hpp"

#include "players/account.hpp"
#include "riot/platform.hpp"
#include "riot/riot_id.hpp"
#include "server/service_request.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

// Counted after trimming, so surrounding spaces don't use up the limit.
constexpr std::size_t kMaxQueryCharacters = 40;

}  // namespace

Task<Result<PlayerRef>> lookup_player(std::shared_ptr<Players> players, std::string riot_id, std::string platform) {
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  // parse_riot_id splits the text into game name and tag line; its error text passes on unchanged.
  auto parsed = parse_riot_id(riot_id);
  if (!parsed) co_return fail(std::move(parsed.error()));
  co_return co_await account_by_riot_id(players->cache(), std::move(platform), std::move(parsed->game_name),
                                        std::move(parsed->tag_line));
}

std::string search_query_value(std::string_view query) {
  // Trimmed before cutting, then encoded: "  Ab  " becomes "Ab".
  return percent_encode(text::first_code_points(text::trim(query), kMaxQueryCharacters));
}

Task<Result<boost::json::value>> search_players(std::shared_ptr<Players> players, std::string query,
                                                std::string platform) {
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  // The platform is one of the fifteen ids just accepted: it needs no encoding.
  std::string method = "GET", path = "/search?platform=" + platform + "&q=" + search_query_value(query);
  std::optional<std::string> no_body;
  Cache& cache = players->cache();
  co_return co_await server_json_request(cache.client(), cache.session(), std::move(method), std::move(path),
                                         std::move(no_body), true);
}

}  // namespace tarnwick
