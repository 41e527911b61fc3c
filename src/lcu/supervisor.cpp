#include "lcu/supervisor.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

#include "lcu/live_state.hpp"
#include "lcu/lockfile.hpp"

namespace tarnwick {

Task<void> lcu_supervisor(LcuSupervisorStart start) {
  auto& [notify, link, install_dir, wake, watcher, on_connect, timing] = start;
  asio::steady_timer settle(co_await asio::this_coro::executor);
  for (;;) {
    auto connection = read_lockfile(install_dir);
    if (connection) {
      co_await lcu_event_session(*connection, notify, link, on_connect, timing);
      link->set_connection(std::nullopt);
      auto snapshot = link->update([](LcuStatus& s) { s = LcuStatus{}; });
      emit_lcu_status(notify, snapshot);
    }
    // No client and a watcher on its folder: nothing changes until the
    // watcher says so, so sleep on the channel. Otherwise look again after a
    // pause: the folder may appear later (no watcher), or a running client
    // dropped the socket or refused us.
    bool woken = true;
    if (watcher && !connection)
      co_await wake->wait();
    else
      woken = co_await wake->wait(timing.retry);
    if (woken) {
      settle.expires_after(timing.settle);
      co_await settle.async_wait(asio::as_tuple(asio::use_awaitable));
      wake->drain();
    }
  }
}

void spawn_lcu_supervisor(LcuSupervisorStart start) {
  auto strand = start.wake->strand();
  asio::co_spawn(strand, lcu_supervisor(std::move(start)), asio::detached);
}

void lockfile_watch_handler(WakeChannel& wake, const Result<platform::FolderChange>& change) {
  if (!change) return;
  for (const auto& path : change->paths) {
    if (path.filename() == "lockfile") {
      wake.send();
      return;
    }
  }
}

}  // namespace tarnwick
