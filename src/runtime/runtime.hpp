#pragma once
// The shared async runtime: one io_context run by a few worker threads for
// tasks (coroutines), and a separate blocking pool for CPU-bound or blocking
// work so that it never stalls the async workers.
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
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace tarnwick {

namespace asio = boost::asio;

template <class T>
using Task = asio::awaitable<T>;

class Runtime {
 public:
  // 0 picks a small default from the machine's cores.
  explicit Runtime(unsigned workers = 0, unsigned blocking_threads = 0);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  asio::any_io_executor executor() { return io_.get_executor(); }
  asio::io_context& io() { return io_; }

  // Fire and forget: nobody joins or cancels the task.
  void spawn(Task<void> task) { asio::co_spawn(io_, std::move(task), asio::detached); }

  // Runs `work` on the blocking pool and resumes the awaiting task on its own
  // executor with the result. `work` must not throw.
  //
  // Pass a named value, not a lambda or braced temporary written inside the
  // co_await expression: g++ 12 destroys such temporaries twice. Write
  //   auto job = [captures] { ... };
  //   auto result = co_await runtime.run_blocking(std::move(job));
  template <class F>
  auto run_blocking(F work) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    static_assert(!std::is_void_v<R>, "return a value (for example a Result) from blocking work");
    return asio::async_initiate<decltype(asio::use_awaitable), void(R)>(
        [this](auto handler, F work) {
          asio::post(blocking_, [handler = std::move(handler), work = std::move(work)]() mutable {
            R result = work();
            auto ex = asio::get_associated_executor(handler);
            asio::post(ex, [handler = std::move(handler), result = std::move(result)]() mutable {
              std::move(handler)(std::move(result));
            });
          });
        },
        asio::use_awaitable, std::move(work));
  }

  // Drives one task to its end from a thread outside the runtime (self-tests,
  // tests). Must not be called from a runtime worker.
  template <class T>
  T block_on(Task<T> task) {
    return asio::co_spawn(io_, std::move(task), asio::use_future).get();
  }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> guard_;
  asio::thread_pool blocking_;
  std::vector<std::thread> workers_;
};

}  // namespace tarnwick
