#include "runtime/async_mutex.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/this_coro.hpp>

#include <optional>

namespace tarnwick {

Task<AsyncMutex::Guard> AsyncMutex::lock() {
  {
    std::lock_guard lock(mutex_);
    if (!locked_) {
      locked_ = true;
      co_return Guard(this);
    }
  }
  auto executor = co_await asio::this_coro::executor;
  // Named, not a temporary inside the co_await: see the g++ 12 note in
  // runtime.hpp.
  auto enqueue = [this, executor](auto handler) {
    Waiter waiter{executor, std::move(handler)};
    std::unique_lock lock(mutex_);
    if (locked_) {
      waiters_.push_back(std::move(waiter));
      return;
    }
    // Released between the first look and here.
    locked_ = true;
    lock.unlock();
    resume(std::move(waiter));
  };
  co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(std::move(enqueue), asio::use_awaitable);
  co_return Guard(this);
}

void AsyncMutex::unlock() {
  std::optional<Waiter> next;
  {
    std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
      locked_ = false;
      return;
    }
    // The lock stays taken: it passes straight to the oldest waiter.
    // Move-constructed: Boost 1.81's any_completion_handler move assignment
    // wraps the handler in itself without end.
    next.emplace(std::move(waiters_.front()));
    waiters_.pop_front();
  }
  resume(std::move(*next));
}

void AsyncMutex::resume(Waiter waiter) {
  asio::post(waiter.executor, [resume = std::move(waiter.resume)]() mutable { std::move(resume)(); });
}

}  // namespace tarnwick
