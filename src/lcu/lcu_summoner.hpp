#pragma once
// The League client's signed-in player and its region.
#include <string>
#include <string_view>

#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct LcuSummoner {
  std::string gameName;
  std::string tagLine;
  std::string puuid;
  std::string platform;  // from the client's region; empty when it gives none
};

// The client's region name ("EUW", "LA1", ...) as a platform id ("euw1",
// "la1", ...); a name outside the table comes back in lower case.
std::string platform_for_region(std::string_view region);

// thread: runtime. GET "/lol-summoner/v1/current-summoner", then GET
// "/riotclient/region-locale"; the first failure's text ends it.
Task<Result<LcuSummoner>> lcu_current_summoner(const LcuLink& link);

}  // namespace tarnwick
