#pragma once
// Waiting in tests for something another thread does: poll, never guess a sleep.
#include <chrono>
#include <functional>

namespace tarnwick::testing {

// Polls `done` until it holds or `limit` passes; true when it held.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace tarnwick::testing
