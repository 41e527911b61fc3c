#pragma once
// A countdown for tasks: any thread counts down, one task waits (suspended,
// not blocked) until the count reaches zero. Held by shared_ptr so the last
// counter never touches a latch its waiter has already left.
#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>

#include <cstddef>
#include <mutex>
#include <optional>

#include "runtime/task.hpp"

namespace tarnwick {

class TaskLatch : public std::enable_shared_from_this<TaskLatch> {
 public:
  explicit TaskLatch(std::size_t count) : remaining_(count) {}

  // thread: any.
  void count_down();
  // thread: runtime. One waiter; resumes on its own executor.
  Task<void> wait();

 private:
  struct Waiter {
    asio::any_io_executor executor;
    asio::any_completion_handler<void()> resume;
  };
  Waiter take_waiter();  // mutex_ held, waiter present
  static void resume(Waiter waiter);

  std::mutex mutex_;
  std::size_t remaining_;
  std::optional<asio::any_completion_handler<void()>> waiter_;
  asio::any_io_executor waiter_executor_;
};

}  // namespace tarnwick
