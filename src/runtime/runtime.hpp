#pragma once
// The shared async runtime: one io_context run by a few worker threads for
// tasks (coroutines), and a separate blocking pool for CPU-bound or blocking
// work so that it never stalls the async workers.
//
// The rules every task and pool job follows (the one place they are written):
// - A Task's parameters are taken by value. A coroutine keeps its arguments
//   in its frame; a reference parameter would point at the caller's object,
//   which may be gone by the time the task resumes. The one exception is an
//   object the awaiting caller keeps alive until the task ends (the runtime,
//   a state object held by the caller's frame), said at the declaration.
// - A job handed to the blocking pool captures by value (or captures what
//   the awaiting task keeps alive in its own frame until the job answers).
// - run_blocking and the command dispatcher catch every exception
//   (catch (...)) and turn it into the answer "internal error: ...", so a
//   throwing job or handler still answers and never takes down a thread.
// - g++ 12 bug (GCC PR 100611): a lambda or braced temporary written inside
//   a co_await expression, or a temporary bound to a coroutine's by-value
//   parameter there, is destroyed twice, releasing its captures twice. Until
//   the compiler no longer does that, name the value and std::move it in:
//     auto job = [captures] { ... };
//     auto result = co_await runtime.run_blocking(std::move(job));
//   Other places that do this point here instead of repeating the note.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>

#include <chrono>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/result.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

template <class T>
inline constexpr bool is_result_v = false;
template <class T>
inline constexpr bool is_result_v<Result<T>> = true;

// "internal error: {what}" for a caught exception ("unknown exception" when
// it is no std::exception); what the dispatcher and run_blocking answer.
std::string internal_error(std::exception_ptr error);

// thread: any. One line on stderr: "tarnwick: {who} ended: {what}" (what
// internal_error says of `error`). For tasks that nobody awaits, whose end
// would otherwise go unseen.
void report_task_failure(std::string_view who, std::exception_ptr error);

// Calls `work`; a throw becomes Result's error "internal error: ...".
template <class R, class F>
R guarded_call(F& work) {
  try {
    return work();
  } catch (...) {
    return fail(internal_error(std::current_exception()));
  }
}

class Runtime {
 public:
  // 0 picks a small default from the machine's cores.
  explicit Runtime(unsigned workers = 0, unsigned blocking_threads = 0);
  // Stops (see stop()), then destroys what is still queued: the frames of
  // suspended tasks and their handlers.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // thread: any but a runtime worker or blocking thread; idempotent. Stops the
  // workers and the blocking pool and joins them. The io_context lives on
  // until destruction, so threads of our own that still hand completions to
  // it (the HTTP client's) post into a stopped context, never into a
  // destroyed one: stop, let the owners of such threads go, then destroy.
  void stop();

  asio::any_io_executor executor() { return io_.get_executor(); }
  asio::io_context& io() { return io_; }

  // Fire and forget: nobody joins or cancels the task. One that ends with an
  // exception says so on stderr (report_task_failure), so it does not go
  // without a trace.
  void spawn(Task<void> task);

  // thread: runtime (awaited from a task). Runs `work` on the blocking pool
  // and resumes the awaiting task on its own executor with the result. When
  // `work` throws: a Result answer becomes the error "internal error:
  // {what}"; any other answer type rethrows the exception in the awaiting
  // task, whose owner (the dispatcher, for commands) answers it the same way.
  // Pass a named value (see the g++ 12 note above).
  template <class F>
  auto run_blocking(F work) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    static_assert(!std::is_void_v<R>, "return a value (for example a Result) from blocking work");
    if constexpr (is_result_v<R>) {
      return asio::async_initiate<decltype(asio::use_awaitable), void(R)>(
          [this](auto handler, F work) {
            asio::post(blocking_, [handler = std::move(handler), work = std::move(work)]() mutable {
              R result = guarded_call<R>(work);
              deliver(std::move(handler), std::move(result));
            });
          },
          asio::use_awaitable, std::move(work));
    } else {
      static_assert(std::is_default_constructible_v<R>, "a thrown job answers R{} beside the exception");
      return asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, R)>(
          [this](auto handler, F work) {
            asio::post(blocking_, [handler = std::move(handler), work = std::move(work)]() mutable {
              std::exception_ptr error;
              R result{};
              try {
                result = work();
              } catch (...) {
                error = std::current_exception();
              }
              deliver(std::move(handler), std::move(error), std::move(result));
            });
          },
          asio::use_awaitable, std::move(work));
    }
  }

  // Drives one task to its end from a thread outside the runtime (self-tests,
  // tests). Must not be called from a runtime worker.
  template <class T>
  T block_on(Task<T> task) {
    return asio::co_spawn(io_, std::move(task), asio::use_future).get();
  }

 private:
  // Hands the values to `handler` on the executor the awaiting task runs on.
  template <class Handler, class... Values>
  static void deliver(Handler handler, Values... values) {
    auto ex = asio::get_associated_executor(handler);
    asio::post(ex, [handler = std::move(handler), ... values = std::move(values)]() mutable {
      std::move(handler)(std::move(values)...);
    });
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  asio::thread_pool blocking_;
  std::vector<std::thread> workers_;
};

}  // namespace tarnwick
