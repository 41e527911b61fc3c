#pragma once
// Running work on a thread that owns a loop of its own (the main thread) and
// resuming the awaiting task with its result.
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/task.hpp"

namespace tarnwick {

// Hands work to a thread's loop; the work runs there, later or at once.
using PostWork = std::function<void(std::function<void()>)>;

// thread: runtime. Runs `work` through `post` and resumes the awaiting task
// on its own executor with the result; a null `post` runs it on the
// awaiting task's thread. `work` must not throw. Pass both as named values
// (see run_blocking in runtime.hpp for the g++ 12 trap).
template <class F>
auto post_and_wait(PostWork post, F work) -> Task<std::invoke_result_t<F&>> {
  using R = std::invoke_result_t<F&>;
  static_assert(!std::is_void_v<R>, "return a value (for example a Result) from posted work");
  return asio::async_initiate<decltype(asio::use_awaitable), void(R)>(
      [](auto handler, const PostWork& post, F work) {
        // std::function copies what it holds: share the one-shot handler.
        using Held = std::pair<decltype(handler), F>;
        auto held = std::make_shared<Held>(std::move(handler), std::move(work));
        auto run = [held] {
          R result = held->second();
          auto executor = asio::get_associated_executor(held->first);
          asio::post(executor, [held, result = std::move(result)]() mutable {
            std::move(held->first)(std::move(result));
          });
        };
        if (post) post(std::move(run));
        else run();
      },
      asio::use_awaitable, std::move(post), std::move(work));
}

}  // namespace tarnwick
