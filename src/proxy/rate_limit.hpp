#pragma once
// How long to wait after a 429 from the service.
#include <chrono>
#include <optional>
#include <string_view>

namespace tarnwick {

// The retry-after value read as whole seconds: missing, empty, not visible
// ASCII, a lone sign, a minus, anything but digits after one optional "+",
// or a number past 64 bits wait 5 s; 0 waits 1 s; 60 and more wait 60 s.
std::chrono::seconds retry_after_wait(std::optional<std::string_view> header);

// The whole rate-limit loop gives up once this much has passed since the
// first attempt.
inline constexpr std::chrono::seconds kRateLimitBudget{240};

}  // namespace tarnwick
