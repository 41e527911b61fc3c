#pragma once
// The service's base URL and the signed-in user's bearer token, read at the
// start of every request to the service server. One per process.
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>

#include "server/status_events.hpp"

namespace tarnwick {

struct SessionView {
  std::string base_url;
  std::optional<std::string> token;
};

class ServerSession {
 public:
  explicit ServerSession(std::string base_url) : base_url_(std::move(base_url)) {}

  // Copies taken under the read lock; callers work on the copies.
  SessionView read() const;
  // set_server: the token stays.
  void set_base_url(std::string base_url);
  // The sign-in commands' only way to install or drop the token.
  void set_token(std::optional<std::string> token);

  // The status events every request raises (shared by all requests).
  StatusEvents& events() { return events_; }

 private:
  mutable std::shared_mutex mutex_;
  std::string base_url_;
  std::optional<std::string> token_;
  StatusEvents events_;
};

inline void set_session_token(ServerSession& session, std::optional<std::string> token) {
  session.set_token(std::move(token));
}

}  // namespace tarnwick
