/*
 * Guards the base URL and the token with one shared mutex.
 */
#include "server/server_session.hpp"

#include <mutex>

namespace tarnwick {

SessionView ServerSession::read() const {
  // Under the shared lock readers run together; both values are returned as copies.
  std::shared_lock lock(mutex_);
  return {base_url_, token_};
}

void ServerSession::set_base_url(std::string base_url) {
  std::unique_lock lock(mutex_);
  base_url_ = std::move(base_url);
}

void ServerSession::set_token(std::optional<std::string> token) {
  std::unique_lock lock(mutex_);
  token_ = std::move(token);
}

}  // namespace tarnwick
