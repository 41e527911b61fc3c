#pragma once
// What may reach the path of a pass-through request. The service forwards
// "/riot/{platform}{path}" with the user's bearer token, so text from the
// page must never be able to climb out of that prefix or name another
// endpoint.
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// A platform id of the routing table or one of the four regional routes;
// else "Unknown platform '{platform}'".
Result<void> check_riot_platform(std::string_view platform);

// "/" followed by one or more non-empty segments of ASCII letters, digits,
// "-", ".", "_", "~" and %HH escapes, optionally "?" and a query of the same
// characters plus "=" and "&". A segment that is "." or ".." (also when
// escaped) or that holds an escaped "/" or "\" is refused. Else "Invalid id".
Result<void> check_riot_path(std::string_view path);

}  // namespace tarnwick
