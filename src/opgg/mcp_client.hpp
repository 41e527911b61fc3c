#pragma once
// The client of op.gg's MCP service: one session opened on first use and
// renewed once when op.gg forgets it, tool calls whose text answers are
// parsed into JSON, and an in-memory cache of those answers whose lifetime
// each caller chooses. One client lives in the application state; the op.gg
// self-test makes its own.
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "cache/clock.hpp"
#include "runtime/async_mutex.hpp"
#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct OpggClientOptions {
  // The MCP endpoint: https, or http only to 127.0.0.1 or localhost.
  std::string endpoint;
  // Reads the age of cached answers; the steady clock when null.
  std::shared_ptr<Clock> clock;
};

// A value must pass the caller's check to be kept; without one every value is.
using CacheCheck = bool (*)(const boost::json::value&);

// Whether an answer holds "data" at all. Each caller keeps only what its
// reader can make its record from (a check of its own), so an answer such as
// op.gg's maintenance notice is passed on once but not served for hours.
bool holds_data_object(const boost::json::value& value);

class OpggClient;

// thread: runtime. The parsed answer of one tool call, from the cache when
// an answer for the same tool and arguments is younger than `lifetime`.
// Errors (passed to the page unchanged): "op.gg unavailable ({why})",
// "op.gg did not return a session", "op.gg: {message}", "Could not read
// op.gg response". `client` must outlive the call.
Task<Result<boost::json::value>> mcp_call_tool(OpggClient& client, std::string tool, boost::json::object arguments,
                                               std::chrono::seconds lifetime, CacheCheck check = nullptr);

class OpggClient {
 public:
  OpggClient(std::shared_ptr<net::HttpClient> http, OpggClientOptions options);
  OpggClient(const OpggClient&) = delete;
  OpggClient& operator=(const OpggClient&) = delete;

  // Any thread: entries in the result cache (for tests and the sweep's bound).
  std::size_t cached_entries() const;

 private:
  struct CacheEntry {
    Clock::time_point stored_at;
    boost::json::value value;
  };

  friend Task<Result<boost::json::value>> mcp_call_tool(OpggClient& client, std::string tool,
                                                        boost::json::object arguments, std::chrono::seconds lifetime,
                                                        CacheCheck check);

  struct PostReply {
    std::optional<std::string> session;  // a usable "Mcp-Session-Id" of the answer
    boost::json::value reply;
  };
  Task<Result<PostReply>> post(std::string body, std::optional<std::string> session);
  // The session to post with. `rejected` is the session op.gg just refused
  // this caller (none for a first try): it is dropped, and the caller gets
  // its replacement, a new session or the outcome of a start it waited for.
  Task<Result<std::string>> ensure_session(std::optional<std::string> rejected);
  // Initialize and its notification; session_lock_ held by the caller.
  Task<Result<std::string>> start_session();

  std::optional<boost::json::value> cached(const std::string& key, std::chrono::seconds lifetime) const;
  void store(std::string key, const boost::json::value& value);

  const std::shared_ptr<net::HttpClient> http_;
  const std::string endpoint_;
  const bool endpoint_allowed_;
  const std::shared_ptr<Clock> clock_;

  AsyncMutex session_lock_;             // held across initialize and its notification
  std::optional<std::string> session_;  // read and written only under session_lock_
  // Session starts finished so far, and the outcome of the last one (written
  // under session_lock_): a caller that waited while a start ran takes its
  // outcome, failure included, instead of the session it replaced or a
  // start of its own after it.
  std::atomic<std::uint64_t> starts_finished_{0};
  std::optional<Result<std::string>> last_start_;

  mutable std::mutex cache_mutex_;  // held for a look-up or a store, never across a request
  std::unordered_map<std::string, CacheEntry> cache_;
};

}  // namespace tarnwick
