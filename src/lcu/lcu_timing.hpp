#pragma once
// Every wait of the League-client connection, in one place so tests can
// shrink them.
#include <chrono>

namespace tarnwick {

struct LcuTiming {
  // After a lockfile change: let the client finish writing it.
  std::chrono::milliseconds settle{500};
  // Read the lockfile again this long after a session ended while the
  // lockfile stayed (a dropped event socket, a client that refused us). With
  // a watcher and no lockfile the supervisor sleeps until the watcher wakes it.
  std::chrono::milliseconds retry{500};
  // While the install folder cannot be watched (it does not exist), look for
  // the client again this often: the process list and a few small reads.
  std::chrono::milliseconds rediscover{5000};
  // Connect attempts of one session; attempt n is followed by a pause of
  // connect_pause + n * connect_pause_step when it fails.
  int connect_attempts = 8;
  std::chrono::milliseconds connect_pause{1000};
  std::chrono::milliseconds connect_pause_step{500};
  // TCP, TLS and the upgrade, each.
  std::chrono::milliseconds handshake_timeout{10000};
  // Silence on the event socket this long ends the session; a ping probes the
  // client after half of it.
  std::chrono::milliseconds idle_timeout{60000};
  // After the supervisor failed: the first pause before it starts again,
  // and the cap of the doubling pauses after quick failures.
  std::chrono::milliseconds restart_pause{1000};
  std::chrono::milliseconds restart_pause_max{60000};
};

}  // namespace tarnwick
