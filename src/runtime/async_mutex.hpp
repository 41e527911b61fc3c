#pragma once
// A lock for tasks: a caller that finds it held is suspended, not blocked,
// and the waiters get it in the order they arrived. The holder keeps it
// across awaits (requests, file work) until its guard goes away.
#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>

#include <deque>
#include <mutex>

#include "runtime/task.hpp"

namespace tarnwick {

class AsyncMutex {
 public:
  class Guard {
   public:
    Guard() = default;
    explicit Guard(AsyncMutex* owner) : owner_(owner) {}
    Guard(Guard&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
    // NOLINTNEXTLINE(bugprone-exception-escape): unlock throws only on a failed lock or allocation, past saving
    Guard& operator=(Guard&& other) noexcept {
      if (this != &other) {
        release();
        owner_ = std::exchange(other.owner_, nullptr);
      }
      return *this;
    }
    ~Guard() { release(); }  // NOLINT(bugprone-exception-escape): as operator= above
    void release() {
      if (owner_) std::exchange(owner_, nullptr)->unlock();
    }

   private:
    AsyncMutex* owner_ = nullptr;
  };

  AsyncMutex() = default;
  AsyncMutex(const AsyncMutex&) = delete;
  AsyncMutex& operator=(const AsyncMutex&) = delete;

  // thread: runtime. Resumes on the caller's executor once the lock is its.
  Task<Guard> lock();

 private:
  struct Waiter {
    asio::any_io_executor executor;
    asio::any_completion_handler<void()> resume;
  };

  void unlock();
  static void resume(Waiter waiter);

  std::mutex mutex_;
  bool locked_ = false;
  // Each waiter is resumed with the lock already handed to it, so a caller
  // arriving later cannot overtake it.
  std::deque<Waiter> waiters_;
};

}  // namespace tarnwick
