#pragma once
// The thread that drives libcurl's multi handle. It sleeps in
// curl_multi_poll while idle and is woken by curl_multi_wakeup when a
// transfer is submitted or cancelled. Private to net/.
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "net/curl_handles.hpp"
#include "net/curl_transfer.hpp"
#include "core/result.hpp"

namespace tarnwick::net::detail {

// State shared between the loop and whoever submits or cancels; outlives the
// loop so a late cancellation finds it stopped instead of dangling.
class Mailbox {
 public:
  explicit Mailbox(CURLM* multi) : multi_(multi) {}

  // thread: any. False when the loop has stopped; the transfer is handed back.
  bool post(std::unique_ptr<Transfer>& transfer);
  // thread: any. Makes the loop look at its transfers' cancel flags.
  void wake();
  void request_stop();
  // thread: curl.
  bool take(std::vector<std::unique_ptr<Transfer>>& incoming);  // false: stop
  void close();                                                  // before the multi handle goes

 private:
  std::mutex mutex_;
  CURLM* multi_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Transfer>> incoming_;
};

class CurlLoop {
 public:
  static Result<std::unique_ptr<CurlLoop>> start();
  // Stops and joins the thread; transfers not yet finished complete with
  // kStoppedError.
  ~CurlLoop();
  CurlLoop(const CurlLoop&) = delete;
  CurlLoop& operator=(const CurlLoop&) = delete;

  // thread: any. The transfer's outcome reaches its completion in any case.
  void submit(std::unique_ptr<Transfer> transfer);
  // thread: any but the curl thread. Ends the thread now (once); as in the
  // destructor, unfinished transfers complete with kStoppedError, and later
  // submissions do at once.
  void stop();
  const std::shared_ptr<Mailbox>& mailbox() const { return mailbox_; }

 private:
  explicit CurlLoop(MultiHandle multi);
  void run();

  MultiHandle multi_;
  std::shared_ptr<Mailbox> mailbox_;
  std::thread thread_;
  std::once_flag stopped_;
};

}  // namespace tarnwick::net::detail
