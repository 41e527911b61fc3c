#pragma once
// The service server's tier list and patch changes, passed to the page as
// the server wrote them.
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// "/tierlist?role={role}" for one of top, jungle, mid, adc, support (exact,
// lower case); anything else is "Unknown role".
Result<std::string> tierlist_path(std::string_view role);

inline constexpr std::string_view kPatchChangesPath = "/patch-changes";

}  // namespace tarnwick
