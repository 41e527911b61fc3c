#pragma once
// One HTTP exchange as a libcurl easy handle: the request's options, the
// callbacks that collect status, headers and body, and the hand-over of the
// outcome. Private to net/.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "net/curl_handles.hpp"
#include "net/http_client.hpp"

namespace tarnwick::net::detail {

// What every transfer of one client shares.
struct TransferDefaults {
  std::string user_agent;
  std::chrono::milliseconds timeout{0};
  std::size_t max_body = 0;
  std::string ca_pem;  // empty: the system's roots
  bool verify_host = true;
  bool use_env_proxy = true;
};

// Receives the outcome exactly once, on the curl thread; it must not block.
using Completion = std::move_only_function<void(Result<HttpResponse>)>;

inline constexpr std::string_view kCancelledError = "request cancelled";
inline constexpr std::string_view kStoppedError = "HTTP client stopped";

class Transfer {
 public:
  Transfer(HttpRequest request, std::size_t max_body_default, Completion done);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* easy() const { return easy_.get(); }

  // Set from any thread by the awaiting task's cancellation; the curl thread
  // polls it.
  const std::shared_ptr<std::atomic<bool>>& cancel_flag() const { return cancelled_; }
  bool cancelled() const { return cancelled_->load(std::memory_order_acquire); }

  // Sets the easy handle's options; on failure the caller aborts the transfer.
  Result<void> configure(const TransferDefaults& defaults);

  // thread: curl. The transfer has left the multi handle; report the outcome.
  void finish(CURLcode code);
  // thread: any, once. Report a failure that ended the transfer early.
  void abort(std::string_view error);

 private:
  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);

  HttpRequest request_;
  HeaderList header_list_;  // curl reads it until the transfer ends
  EasyHandle easy_;         // declared last among the three: cleaned up first
  HttpResponse response_;
  std::size_t max_body_;
  bool body_too_large_ = false;
  bool final_status_line_ = false;  // the last status line seen is not a 1xx
  bool head_complete_ = false;      // status and headers of the answer are in
  char error_[CURL_ERROR_SIZE] = {};
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  Completion done_;
};

}  // namespace tarnwick::net::detail
