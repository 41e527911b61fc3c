#pragma once
// Runs a task on a strand of its own, made from the awaiting task's
// executor, and answers what the task answers.
//
// For Asio's awaitable operators (`a || b`): their group touches the
// awaiting frame's cancellation slot from whichever worker finishes a
// branch, a race on our multi-threaded runtime. On one strand the group, its
// branches and the frame that awaits them run one at a time, and a
// cancellation from outside reaches them through the strand too. A race
// written this way is safe whatever executor its caller runs on.
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "runtime/task.hpp"

namespace tarnwick {

template <class T>
Task<T> on_own_strand(Task<T> task) {
  auto strand = asio::make_strand(co_await asio::this_coro::executor);
  co_return co_await asio::co_spawn(strand, std::move(task), asio::use_awaitable);
}

}  // namespace tarnwick
