#include "lcu/supervisor.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

#include <algorithm>
#include <chrono>
#include <exception>

#include "lcu/live_state.hpp"
#include "lcu/lockfile.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

// The folder the finder answers now; `known` when it fails.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the runtime outlives its tasks
Task<std::filesystem::path> discover_install_dir(Runtime& runtime, LcuInstallFinder find,
                                                 std::filesystem::path known) {
  auto job = [find = std::move(find), known = std::move(known)]() -> std::filesystem::path {
    try {
      return find();
    } catch (...) {
      return known;  // out of memory: keep what we had
    }
  };
  co_return co_await runtime.run_blocking(std::move(job));
}

// A watcher that wakes the supervisor when the folder's lockfile changes;
// null when the folder cannot be watched (it does not exist, for one).
std::unique_ptr<platform::FolderWatcher> watch_lockfile(const std::filesystem::path& folder,
                                                        const std::shared_ptr<WakeChannel>& wake) {
  auto watcher = platform::FolderWatcher::watch(
      folder, [wake](const Result<platform::FolderChange>& change) { lockfile_watch_handler(*wake, change); });
  return watcher ? std::move(*watcher) : nullptr;
}

}  // namespace

Task<void> lcu_supervisor(LcuSupervisorStart start) {
  auto& [notify, runtime, link, find_install_dir, wake, on_connect, timing] = start;
  asio::steady_timer settle(co_await asio::this_coro::executor);
  auto found = discover_install_dir(*runtime, find_install_dir, {});
  std::filesystem::path install_dir = co_await std::move(found);
  auto watcher = watch_lockfile(install_dir, wake);
  for (;;) {
    auto connection = read_lockfile(install_dir);
    if (connection) {
      co_await lcu_event_session(*connection, notify, link, on_connect, timing, wake);
      link->set_connection(std::nullopt);
      auto snapshot = link->update([](LcuStatus& s) { s = LcuStatus{}; });
      emit_lcu_status(notify, snapshot);
    }
    bool woken = true;
    if (connection) {
      // The lockfile stayed but the session ended: a dropped event socket,
      // or a client that refused us. Look again after a pause.
      woken = co_await wake->wait(timing.retry);
    } else if (watcher) {
      // Nothing changes until the watcher says so: sleep on the channel.
      co_await wake->wait();
    } else if (!co_await wake->wait(timing.rediscover)) {
      // No folder to watch: the client may be installed or started later,
      // or run in another Wine prefix. Only the process list and a few file
      // reads, and only while nothing is connected.
      auto again = discover_install_dir(*runtime, find_install_dir, install_dir);
      install_dir = co_await std::move(again);
      watcher = watch_lockfile(install_dir, wake);
      continue;
    }
    if (woken) {
      settle.expires_after(timing.settle);
      co_await settle.async_wait(asio::as_tuple(asio::use_awaitable));
      wake->drain();
    }
  }
}

std::chrono::milliseconds next_restart_pause(std::chrono::milliseconds pause, const LcuTiming& timing) {
  return std::min(pause * 2, timing.restart_pause_max);
}

Task<void> supervise_lcu(LcuSupervisorStart start) {
  asio::steady_timer pause_timer(co_await asio::this_coro::executor);
  auto pause = start.timing.restart_pause;
  for (;;) {
    const auto began = std::chrono::steady_clock::now();
    std::exception_ptr failure;
    try {
      auto run = lcu_supervisor(start);
      co_await std::move(run);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) report_task_failure("the League client supervisor", failure);
    // What a session's end does: a connection of the failed run is gone.
    start.link->set_connection(std::nullopt);
    emit_lcu_status(start.notify, start.link->update([](LcuStatus& s) { s = LcuStatus{}; }));
    // A run that lasted starts the pauses over; quick failures wait longer
    // each time, up to the cap. A stopped runtime resumes nothing, so the
    // loop ends with it.
    if (std::chrono::steady_clock::now() - began > start.timing.restart_pause_max) pause = start.timing.restart_pause;
    pause_timer.expires_after(pause);
    co_await pause_timer.async_wait(asio::as_tuple(asio::use_awaitable));
    pause = next_restart_pause(pause, start.timing);
  }
}

void spawn_lcu_supervisor(LcuSupervisorStart start) {
  auto strand = start.wake->strand();
  asio::co_spawn(strand, supervise_lcu(std::move(start)), [](const std::exception_ptr& error) {
    if (error) report_task_failure("the League client supervisor's restarts", error);
  });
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
