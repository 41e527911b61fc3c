#pragma once
// Runs tasks at once and waits for all of them; the answers come back in the
// order of the tasks, whichever finished first. A task that throws answers
// `on_throw(exception)` in its place, so one failure never loses the others.
//
// Written here rather than with Asio's ranged parallel group: Boost 1.81's
// group reads its range after the last operation may have completed on
// another worker and let the awaiting frame (which owns the range) go.
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/this_coro.hpp>

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/task.hpp"
#include "runtime/task_latch.hpp"

namespace tarnwick {

template <class T, class OnThrow>
Task<std::vector<T>> gather(std::vector<Task<T>> tasks, OnThrow on_throw) {
  struct Answers {
    std::mutex mutex;
    std::vector<T> values;
  };
  auto answers = std::make_shared<Answers>();
  answers->values.resize(tasks.size());
  auto latch = std::make_shared<TaskLatch>(tasks.size());
  auto executor = co_await asio::this_coro::executor;
  // Every task starts before any is awaited, so they run together.
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    auto done = [answers, latch, on_throw, i](std::exception_ptr failure, T value) {
      {
        std::lock_guard lock(answers->mutex);
        answers->values[i] = failure ? on_throw(failure) : std::move(value);
      }
      latch->count_down();
    };
    asio::co_spawn(executor, std::move(tasks[i]), std::move(done));
  }
  co_await latch->wait();
  std::lock_guard lock(answers->mutex);
  co_return std::move(answers->values);
}

}  // namespace tarnwick
