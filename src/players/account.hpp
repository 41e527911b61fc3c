#pragma once
// Looking up a Riot account by its Riot ID through the service.
#include <string>

#include "cache/cache.hpp"
#include "core/riot/league_account.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: runtime. The account (puuid, gameName and tagLine as the account
// service writes them) on the platform's regional route ("sea" is asked as
// "asia"), fresh for 600 s. "Unknown platform" when the platform has no
// route; otherwise the pass-through's error text unchanged.
Task<Result<PlayerRef>> account_by_riot_id(Cache& cache, std::string platform, std::string game_name,
                                           std::string tag_line);

}  // namespace tarnwick
