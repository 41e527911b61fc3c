/*
 * Runs every HTTP transfer on one dedicated thread. Submitters hand transfers to a mutex-guarded
 * Mailbox and wake the multi handle. The loop moves them into its active map, ends the cancelled
 * ones, drives curl_multi_perform, reports finished transfers, and then sleeps in curl_multi_poll.
 * The Mailbox is shared, so it outlives the loop; close clears its handle pointer, and later posts
 * return false while wakes do nothing. Stopping happens once: the flag is set under the mailbox
 * lock, the loop aborts incoming and active transfers, and the thread is joined.
 */
#include "net/curl_loop.hpp"

#include <csignal>
#include <pthread.h>

#include <system_error>
#include <unordered_map>

namespace tarnwick::net::detail {

namespace {

// An idle loop wakes only this often (curl_multi_poll returns sooner when a
// transfer has a time-out due or a wake-up arrives).
constexpr int kIdleWaitMs = 60'000;

// With CURLOPT_NOSIGNAL curl no longer ignores SIGPIPE for us, and OpenSSL
// writes to a closed socket would raise it. Blocked on this thread, the
// write fails with EPIPE instead.
void block_sigpipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

bool Mailbox::post(std::unique_ptr<Transfer>& transfer) {
  std::lock_guard lock(mutex_);
  // A null handle means close has run; the transfer stays with the caller through the reference,
  // so submit can still abort it.
  if (stopping_ || !multi_) return false;
  incoming_.push_back(std::move(transfer));
  curl_multi_wakeup(multi_);
  return true;
}

void Mailbox::wake() {
  std::lock_guard lock(mutex_);
  if (multi_) curl_multi_wakeup(multi_);
}

void Mailbox::request_stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  if (multi_) curl_multi_wakeup(multi_);
}

bool Mailbox::take(std::vector<std::unique_ptr<Transfer>>& incoming) {
  std::lock_guard lock(mutex_);
  // One swap under the lock hands over all pending transfers. stopping_ is read under the same
  // lock, so a transfer posted before the stop request arrives here and is aborted rather than
  // left behind.
  incoming.swap(incoming_);
  return !stopping_;
}

void Mailbox::close() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  multi_ = nullptr;
}

CurlLoop::CurlLoop(MultiHandle multi)
    : multi_(std::move(multi)), mailbox_(std::make_shared<Mailbox>(multi_.get())) {}

Result<std::unique_ptr<CurlLoop>> CurlLoop::start() {
  MultiHandle multi(curl_multi_init());
  if (!multi) return fail("cannot create a curl multi handle");
  // Plain new because the constructor is private.
  std::unique_ptr<CurlLoop> loop(new CurlLoop(std::move(multi)));
  try {
    // The raw pointer stays valid for the thread's life because the destructor joins before the
    // loop is freed.
    loop->thread_ = std::thread([raw = loop.get()] { raw->run(); });
  } catch (const std::system_error& e) {
    return fail(std::string("cannot start the HTTP thread: ") + e.what());
  }
  return loop;
}

CurlLoop::~CurlLoop() {
  // The thread must have ended before close forgets the handle, and close must run before the
  // multi handle member is destroyed, so a late wake cannot touch a freed handle.
  stop();
  mailbox_->close();
}

void CurlLoop::stop() {
  std::call_once(stopped_, [this] {
    // If start failed to launch the thread, there is nothing to signal or join.
    if (!thread_.joinable()) return;
    mailbox_->request_stop();
    thread_.join();
  });
}

void CurlLoop::submit(std::unique_ptr<Transfer> transfer) {
  if (!mailbox_->post(transfer)) transfer->abort(kStoppedError);
}

void CurlLoop::run() {
  block_sigpipe();
  CURLM* multi = multi_.get();
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
  std::vector<std::unique_ptr<Transfer>> incoming;

  auto end = [&](CURL* easy, auto&& report) {
    auto node = active.extract(easy);
    curl_multi_remove_handle(multi, easy);
    report(*node.mapped());
  };

  for (;;) {
    bool keep_running = mailbox_->take(incoming);
    for (auto& transfer : incoming) {
      if (!keep_running) {
        transfer->abort(kStoppedError);
      } else if (transfer->cancelled()) {
        transfer->abort(kCancelledError);
      } else if (CURLMcode rc = curl_multi_add_handle(multi, transfer->easy()); rc != CURLM_OK) {
        transfer->abort(curl_multi_strerror(rc));
      } else {
        CURL* easy = transfer->easy();
        active.emplace(easy, std::move(transfer));
      }
    }
    incoming.clear();
    if (!keep_running) break;

    for (auto it = active.begin(); it != active.end();) {
      // The iterator moves past the entry before end extracts it, so it never points at a removed
      // node.
      CURL* easy = (it++)->first;  // `end` erases the current entry
      if (active.at(easy)->cancelled()) end(easy, [](Transfer& t) { t.abort(kCancelledError); });
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // The message is only valid until the handle leaves the multi handle.
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;
      end(easy, [code](Transfer& t) { t.finish(code); });
    }
    // With no extra sockets this waits for a due curl time-out, a curl_multi_wakeup, or
    // kIdleWaitMs at most.
    curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
  }

  while (!active.empty()) end(active.begin()->first, [](Transfer& t) { t.abort(kStoppedError); });
}

}  // namespace tarnwick::net::detail
