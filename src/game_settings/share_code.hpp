#pragma once
// The code that names a shared settings document on the service.
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::game_settings {

// The ten-character code of a share link, a bare code or a link's id.
std::optional<std::string> parse_share_code(std::string_view text);

}  // namespace tarnwick::game_settings
