#pragma once
// The updater's one state object: what it takes from set-up (the HTTP
// client, the runtime, the page's events, where the manifest is and the key
// that signs releases), the newer release found at start and where an
// update goes.
#include <memory>
#include <optional>
#include <string>

#include "app/update/release.hpp"
#include "app/update/self_replace.hpp"
#include "channel/event_sink.hpp"
#include "net/http_client.hpp"
#include "runtime/guarded.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

struct UpdatePorts {
  std::shared_ptr<net::HttpClient> http;
  Runtime* runtime = nullptr;         // its blocking pool hashes and writes the program file
  std::shared_ptr<EventSink> events;  // "update-available"
  std::string manifest_url;           // empty: no updater to ask
  std::string public_key;             // empty: no updater to ask
  std::string current_version;
};

// The two slots are each behind their own lock; the ports never change.
struct UpdateState {
  explicit UpdateState(UpdatePorts ports) : ports(std::move(ports)) {}

  const UpdatePorts ports;
  Guarded<std::optional<Release>> pending_release;  // taken out while it is installed
  Guarded<UpdateTarget> target;  // set-up installs the real one; tests redirect it
};

}  // namespace tarnwick
