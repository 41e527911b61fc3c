#pragma once
// The one shared League-client record: the HTTP client for the loopback
// address, the connection that is valid right now (published by the event
// session, withdrawn by the supervisor) and the client's live state. The two
// locks are independent and each is held only for a copy or an update.
#include <boost/asio/any_io_executor.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "lcu/lcu_status.hpp"
#include "lcu/lockfile.hpp"
#include "net/http_client.hpp"
#include "core/result.hpp"

namespace tarnwick {

class WakeChannel;

class LcuLink {
 public:
  // Builds the HTTP client: 10 s per request unless a request sets its own,
  // no proxy, the League client's root as the only trusted root (host name
  // not checked: every address is 127.0.0.1). Fails when the client cannot
  // be built, for instance when the configured root file cannot be read.
  // `root_cert_file`: the PEM of the League client's root; empty: none.
  static Result<std::shared_ptr<LcuLink>> create(boost::asio::any_io_executor executor, std::string root_cert_file);

  LcuLink(std::shared_ptr<net::HttpClient> http, std::string root_cert_file)
      : http_(std::move(http)), root_cert_file_(std::move(root_cert_file)) {}

  net::HttpClient& http() const { return *http_; }
  // The PEM file of the League client's root; empty when none is configured,
  // and then nothing is sent: the client cannot be verified.
  const std::string& root_cert_file() const { return root_cert_file_; }

  std::optional<LcuConnection> connection() const {
    std::lock_guard lock(connection_mutex_);
    return connection_;
  }
  void set_connection(std::optional<LcuConnection> connection) {
    std::lock_guard lock(connection_mutex_);
    connection_ = std::move(connection);
  }

  // The wake channel of the supervisor that keeps this link, set once by
  // whoever starts it (null without one): whether it waits on the channel
  // tells whether the supervisor rests.
  std::shared_ptr<const WakeChannel> supervisor_wake() const {
    std::lock_guard lock(connection_mutex_);
    return supervisor_wake_;
  }
  void set_supervisor_wake(std::shared_ptr<const WakeChannel> wake) {
    std::lock_guard lock(connection_mutex_);
    supervisor_wake_ = std::move(wake);
  }

  // current_lcu_status: a deep copy taken under the lock.
  LcuStatus status() const {
    std::lock_guard lock(live_mutex_);
    return live_;
  }
  // Writes under the lock and answers the copy taken in the same hold, so
  // events sent with it reach the page in write order.
  template <class F>
  LcuStatus update(F&& write) {
    std::lock_guard lock(live_mutex_);
    write(live_);
    return live_;
  }

 private:
  std::shared_ptr<net::HttpClient> http_;
  std::string root_cert_file_;
  mutable std::mutex connection_mutex_;
  std::optional<LcuConnection> connection_;
  std::shared_ptr<const WakeChannel> supervisor_wake_;
  mutable std::mutex live_mutex_;
  LcuStatus live_;
};

inline LcuStatus current_lcu_status(const LcuLink& link) { return link.status(); }

}  // namespace tarnwick
