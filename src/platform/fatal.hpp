#pragma once
#include <string_view>

namespace tarnwick::platform {

// One message on standard error, then the process ends at once: no unwinding,
// no handlers, on whatever thread it happens.
[[noreturn]] void fatal_error(std::string_view message);

}  // namespace tarnwick::platform
