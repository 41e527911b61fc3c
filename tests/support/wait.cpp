/*
 * Polls a condition every 5 ms against a steady-clock deadline.
 */
#include "support/wait.hpp"

#include <thread>

namespace tarnwick::testing {

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // `done` is checked at least once, even with a zero limit.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tarnwick::testing
