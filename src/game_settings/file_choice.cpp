#include "game_settings/file_choice.hpp"
#include "runtime/runtime.hpp"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/this_coro.hpp>

namespace tarnwick::game_settings {

Task<std::optional<std::string>> choose_file(std::shared_ptr<platform::FileDialogs> dialogs,
                                             platform::FileDialogRequest request) {
  // Named, not written inside the co_await: g++ 12 destroys such a
  // temporary's captures twice.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): moved into choose (unseen in a generic lambda)
  auto start = [dialogs](auto handler, platform::FileDialogRequest request) {
    // The dialog's callback must be copyable; the handler is not.
    auto shared = std::make_shared<decltype(handler)>(std::move(handler));
    dialogs->choose(std::move(request), [shared](std::optional<std::string> path) {
      auto executor = asio::get_associated_executor(*shared);
      asio::post(executor, [shared, path = std::move(path)]() mutable { std::move (*shared)(std::move(path)); });
    });
  };
  co_return co_await asio::async_initiate<decltype(asio::use_awaitable), void(std::optional<std::string>)>(
      std::move(start), asio::use_awaitable, std::move(request));
}

}  // namespace tarnwick::game_settings
