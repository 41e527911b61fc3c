#pragma once
// The service's rank history and comparison opt-in, passed through to the
// page unchanged.
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>

#include "performance/performance.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: runtime. GET "/rank-history?puuid={puuid}"; "Invalid id" before
// any request when the puuid could change the query.
Task<Result<boost::json::value>> fetch_rank_history(std::shared_ptr<Performance> performance, std::string puuid);

// thread: runtime. GET "/compare/friends".
Task<Result<boost::json::value>> fetch_compare_friends(std::shared_ptr<Performance> performance);

// thread: runtime. Without `on` GET "/compare/opt-in" (asks only); with it
// PUT "/compare/opt-in" with {"on":true} or {"on":false}.
Task<Result<boost::json::value>> send_compare_opt_in(std::shared_ptr<Performance> performance,
                                                     std::optional<bool> on);

}  // namespace tarnwick
