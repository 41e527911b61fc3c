#pragma once
// The League-client supervisor: one long-lived task that finds the running
// client through its lockfile, holds one event session at a time and puts
// the live state back to its default after each.
#include <filesystem>
#include <functional>
#include <memory>

#include "lcu/lcu_notifier.hpp"
#include "lcu/event_session.hpp"
#include "lcu/lcu_link.hpp"
#include "lcu/lcu_timing.hpp"
#include "lcu/wake_channel.hpp"
#include "platform/folder_watch.hpp"

namespace tarnwick {

// Where the client is installed. Blocking (the process list, small file
// reads): the supervisor runs it on the blocking pool. Must not throw.
using LcuInstallFinder = std::function<std::filesystem::path()>;

struct LcuSupervisorStart {
  LcuNotifier notify;
  Runtime* runtime;  // its blocking pool runs the discovery
  std::shared_ptr<LcuLink> link;
  LcuInstallFinder find_install_dir;
  std::shared_ptr<WakeChannel> wake;  // the supervisor runs on its strand
  LcuOnConnect on_connect;
  LcuTiming timing;
};

// thread: the wake channel's strand. Runs for the life of the process: finds
// the install folder and watches it, reads the lockfile, runs a session while
// it yields a connection, then withdraws the connection, resets the live
// state and emits it. It looks again 500 ms after a reported lockfile change
// (one read for a burst of changes), after a session that ended while the
// lockfile stayed every `timing.retry`, and while the folder cannot be
// watched (not installed there, or the client runs in another Wine prefix)
// it runs the discovery again every `timing.rediscover` and watches the
// folder it finds. Nothing runs while a client is connected.
Task<void> lcu_supervisor(LcuSupervisorStart start);

// Starts the supervisor on the wake channel's strand, unawaited. A run that
// ends with an exception is reported on stderr, its connection withdrawn
// and the live state reset, and the supervisor starts again after
// `timing.restart_pause`, doubled after each quick failure up to
// `timing.restart_pause_max`.
void spawn_lcu_supervisor(LcuSupervisorStart start);

// The install-folder watcher's handler: one wake-up for a notification that
// names a file called exactly "lockfile"; errors and other files wake nothing.
void lockfile_watch_handler(WakeChannel& wake, const Result<platform::FolderChange>& change);

}  // namespace tarnwick
