/*
 * Builds the tier list request path, and accepts a role only when it exactly matches one of the
 * five lower-case names.
 */
#include "opgg/tier_list.hpp"

#include <algorithm>
#include <array>

namespace tarnwick {

Result<std::string> tierlist_path(std::string_view role) {
  constexpr std::array<std::string_view, 5> kRoles = {"top", "jungle", "mid", "adc", "support"};
  if (std::ranges::find(kRoles, role) == kRoles.end()) return fail("Unknown role");
  return "/tierlist?role=" + std::string(role);
}

}  // namespace tarnwick
