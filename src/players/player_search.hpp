#pragma once
// Finding a player from what the user typed: an exact Riot ID through Riot's
// account service, or a partial name through the service's own search.
#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "players/players.hpp"
#include "core/riot/league_account.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: runtime. The account of "Name#TAG" with Riot's own spelling of
// both parts. The platform is checked first ("Unknown platform
// '{platform}'"), then the Riot ID ("Enter a Riot ID like Name#TAG"); nothing
// is asked before both pass. Riot's errors (NOT_FOUND...) pass unchanged.
Task<Result<PlayerRef>> lookup_player(std::shared_ptr<Players> players, std::string riot_id, std::string platform);

// The search text as it goes into the query string: trimmed of Unicode
// white space, cut to 40 characters, every byte but the unreserved ones
// percent-encoded, so no input can add a parameter.
std::string search_query_value(std::string_view query);

// thread: runtime. The service's answer to GET
// "/search?platform={platform}&q={text}", signed in, passed on unchanged; the
// platform is checked first. An empty text is sent as "q=".
Task<Result<boost::json::value>> search_players(std::shared_ptr<Players> players, std::string query,
                                                std::string platform);

}  // namespace tarnwick
