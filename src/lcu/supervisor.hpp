#pragma once
// The League-client supervisor: one long-lived task that finds the running
// client through its lockfile, holds one event session at a time and puts
// the live state back to its default after each.
#include <filesystem>
#include <memory>

#include "lcu/lcu_notifier.hpp"
#include "lcu/event_session.hpp"
#include "lcu/lcu_link.hpp"
#include "lcu/lcu_timing.hpp"
#include "lcu/wake_channel.hpp"
#include "platform/folder_watch.hpp"

namespace tarnwick {

struct LcuSupervisorStart {
  LcuNotifier notify;
  std::shared_ptr<LcuLink> link;
  std::filesystem::path install_dir;  // found once at start, never looked up again
  std::shared_ptr<WakeChannel> wake;  // the supervisor runs on its strand
  std::unique_ptr<platform::FolderWatcher> watcher;  // kept alive; may be null
  LcuOnConnect on_connect;
  LcuTiming timing;
};

// thread: the wake channel's strand. Runs for the life of the process: reads
// the lockfile, runs a session while it yields a connection, then withdraws
// the connection, resets the live state and emits it. It looks again 500 ms
// after a reported lockfile change (one read for a burst of changes), and
// while no client is connected also every `timing.retry`.
Task<void> lcu_supervisor(LcuSupervisorStart start);

// Starts the supervisor detached on the wake channel's strand.
void spawn_lcu_supervisor(LcuSupervisorStart start);

// The install-folder watcher's handler: one wake-up for a notification that
// names a file called exactly "lockfile"; errors and other files wake nothing.
void lockfile_watch_handler(WakeChannel& wake, const Result<platform::FolderChange>& change);

}  // namespace tarnwick
