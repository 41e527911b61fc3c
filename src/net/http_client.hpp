#pragma once
// The shared HTTP client: libcurl's multi interface driven by one thread of
// its own; each completion resumes the awaiting task on the runtime.
// Status and headers come back as values; only transport failures are errors.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace tarnwick::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::optional<std::string> body;
  std::chrono::milliseconds timeout{0};  // 0: the client's default
  std::size_t max_body = 0;              // 0: the client's default cap
  // An answer whose body fails after its head has come (cut off, too large,
  // not decodable): with this set it is delivered with its status and
  // headers, `body_error` set and an empty body, for callers whose handling
  // depends on the status; otherwise it is a transfer error, so a caller
  // never takes half a body for a whole one.
  bool keep_head_on_body_error = false;
};

struct HttpResponse {
  long status = 0;
  Headers headers;  // names as sent; look-up ignores ASCII case
  std::string body;  // already decoded (gzip, brotli)
  // Why the body could not be read; only with keep_head_on_body_error.
  std::optional<std::string> body_error;

  std::optional<std::string_view> header(std::string_view name) const;
  bool ok() const { return status >= 200 && status < 300; }
};

// Body caps by kind of answer, so that a few hostile answers at once cannot
// hold much memory. JSON: the largest real document, a match timeline, stays
// under 2 MB. Images: game art is far smaller than its cap.
inline constexpr std::size_t kMaxJsonBody = std::size_t{8} << 20;
inline constexpr std::size_t kMaxImageBody = std::size_t{5} << 20;

struct HttpClientOptions {
  std::string user_agent;
  std::chrono::milliseconds default_timeout{15000};
  std::size_t max_body = kMaxJsonBody;  // requests that expect other bodies set their own
  // PEM file of the only root to trust; empty: the system's roots.
  std::string ca_file;
  // Relaxes the host-name check (never the chain) for servers on 127.0.0.1
  // whose certificate names another host.
  bool verify_host = true;
  // Proxies come from the environment (http_proxy, https_proxy, no_proxy);
  // loopback addresses always bypass them.
  bool use_env_proxy = true;
};

// Error texts of a failed transfer. Callers compare against these to tell a
// time-out from other transport failures.
inline constexpr std::string_view kTimeoutError = "timed out";
inline constexpr std::string_view kBodyTooLargeError = "response body too large";
// The status and headers arrived but the body did not come whole (the peer
// closed, or the time limit ran out while it was read): "answer cut off: why".
inline constexpr std::string_view kCutOffError = "answer cut off";
inline bool is_cut_off(std::string_view error) { return error.starts_with(kCutOffError); }

// The text of a PEM file that holds at least one certificate.
Result<std::string> read_ca_file(const std::string& path);

class HttpClient {
 public:
  // Fails when libcurl cannot be initialised or the CA file cannot be read.
  static Result<std::shared_ptr<HttpClient>> create(boost::asio::any_io_executor executor,
                                                    HttpClientOptions options);
  virtual ~HttpClient() = default;

  // thread: runtime. Resumes on the awaiting task's executor.
  virtual boost::asio::awaitable<Result<HttpResponse>> send(HttpRequest request) = 0;

  // thread: any but the client's own. Ends the transfer thread before its
  // owner is gone: requests still in flight complete with an error, posted
  // to their tasks' executors, which must still exist (a stopped runtime
  // will do); later requests fail at once. Tasks that hold the client may
  // outlive its owner, so its destructor alone can come too late.
  virtual void shutdown() = 0;
};

}  // namespace tarnwick::net
