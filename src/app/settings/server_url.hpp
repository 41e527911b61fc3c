#pragma once
// Which service addresses the user may set.
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace tarnwick {

// Trims white space and every trailing "/", then accepts https with any
// host, or http with the host exactly "localhost" or "127.0.0.1" (with a
// port, a path may follow); never user-info, never white space inside, at
// most 200 bytes. Answers the normalised URL or "Server URL must start with
// https:// (or http://localhost for a local dev server).".
Result<std::string> validate_server_url(std::string_view text);

}  // namespace tarnwick
