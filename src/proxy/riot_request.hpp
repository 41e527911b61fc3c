#pragma once
// The one way to Riot's API: the service server forwards
// "/riot/{platform}{path}" with the user's bearer token. Adds the memory map
// and disk copies of the request cache, the rate-limit wait and the
// service-status events.
#include <boost/json/value.hpp>

#include <optional>
#include <string>

#include "cache/cache.hpp"
#include "util/result.hpp"

namespace tarnwick {

// thread: runtime. `path` is the Riot API path with its query, beginning
// with "/", already percent-encoded. With a freshness window the answer may
// come from (and goes into) the memory map, and is kept on disk unless it
// is about a live game ("/spectator/"). Errors: SIGNIN_REQUIRED,
// SERVER_UNREACHABLE, NOT_FOUND, ACCOUNT_DENIED / _PENDING / _DISABLED,
// "Not allowed by the Tarnwick server ({reason})", the rate-limit sentence,
// "Bad response: {}", "Tarnwick server error {status}", and the refusals of
// an unknown platform or an unsafe path. No error text names the token.
Task<Result<boost::json::value>> proxied_riot_request(Cache& cache, std::string platform, std::string path,
                                                      std::optional<Clock::duration> window);

}  // namespace tarnwick
