/*
 * Implements HttpClient over libcurl. create initialises libcurl once, reads an optional CA file,
 * starts a CurlLoop and wraps these in CurlHttpClient. send turns each request into a Transfer
 * whose completion, run on the curl thread, posts the result to the awaiting coroutine's executor.
 * The coroutine's cancellation slot is tied to a flag that the curl thread checks. shutdown stops
 * the loop, after which submissions complete with an error at once.
 */
#include "net/http_client.hpp"

#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/cancellation_type.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "net/curl_loop.hpp"
#include "net/curl_transfer.hpp"

namespace tarnwick::net {

namespace asio = boost::asio;

std::optional<std::string_view> HttpResponse::header(std::string_view name) const {
  // Case folding covers ASCII letters only; for a repeated header, the first one in received order
  // is returned.
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (const auto& [key, value] : headers) {
    if (std::ranges::equal(key, name, [&](unsigned char a, unsigned char b) { return lower(a) == lower(b); }))
      return value;
  }
  return std::nullopt;
}

Result<std::string> read_ca_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read CA file " + path + ": " + std::strerror(errno));
  std::string pem{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only the presence of one PEM certificate marker is checked here.
  if (pem.find("-----BEGIN CERTIFICATE-----") == std::string::npos)
    return fail("CA file " + path + " holds no PEM certificate");
  return pem;
}

namespace {

Result<void> init_curl_once() {
  static std::once_flag once;
  // The result is kept, so every later call reports the same failure instead of calling
  // curl_global_init again.
  static CURLcode code = CURLE_OK;
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (code != CURLE_OK) return fail(std::string("cannot initialise libcurl: ") + curl_easy_strerror(code));
  return {};
}

// Installed in the awaiting task's cancellation slot: flags the transfer and
// wakes the curl thread, which ends it. Safe after the loop has stopped.
struct CancelTransfer {
  std::shared_ptr<std::atomic<bool>> flag;
  std::shared_ptr<detail::Mailbox> mailbox;
  void operator()(asio::cancellation_type type) const {
    // Any type other than none (terminal, partial or total) flags the transfer.
    if (type == asio::cancellation_type::none) return;
    flag->store(true, std::memory_order_release);
    mailbox->wake();
  }
};

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(asio::any_io_executor executor, detail::TransferDefaults defaults,
                 std::unique_ptr<detail::CurlLoop> loop)
      : executor_(std::move(executor)), defaults_(std::move(defaults)), loop_(std::move(loop)) {}

  void shutdown() override { loop_->stop(); }

  asio::awaitable<Result<HttpResponse>> send(HttpRequest request) override {
    return asio::async_initiate<decltype(asio::use_awaitable), void(Result<HttpResponse>)>(
        [this](auto handler, HttpRequest request) { start(std::move(handler), std::move(request)); },
        asio::use_awaitable, std::move(request));
  }

 private:
  template <class Handler>
  void start(Handler handler, HttpRequest request) {
    // The slot is read before the handler is moved into the completion below.
    auto slot = asio::get_associated_cancellation_slot(handler);
    // The outcome arrives on the curl thread; the task resumes on its own
    // executor (the client's only when the handler names none).
    detail::Completion done = [handler = std::move(handler), fallback = executor_](Result<HttpResponse> result) mutable {
      auto executor = asio::get_associated_executor(handler, fallback);
      asio::post(executor, [handler = std::move(handler), result = std::move(result)]() mutable {
        // Clearing the slot destroys the installed CancelTransfer before the task resumes, so the
        // slot no longer holds a handler tied to the finished transfer.
        asio::get_associated_cancellation_slot(handler).clear();
        std::move(handler)(std::move(result));
      });
    };
    auto transfer = std::make_unique<detail::Transfer>(std::move(request), defaults_.max_body, std::move(done));
    // A setup failure never reaches the loop, but abort still runs done, so the awaiting task
    // resumes with the error.
    if (auto ok = transfer->configure(defaults_); !ok) return transfer->abort(ok.error());
    // The handler is installed before submit, so a cancellation that comes before the loop takes
    // the transfer is seen when it is taken and ends as kCancelledError.
    if (slot.is_connected()) slot.template emplace<CancelTransfer>(transfer->cancel_flag(), loop_->mailbox());
    loop_->submit(std::move(transfer));
  }

  asio::any_io_executor executor_;
  detail::TransferDefaults defaults_;
  std::unique_ptr<detail::CurlLoop> loop_;
};

}  // namespace

Result<std::shared_ptr<HttpClient>> HttpClient::create(asio::any_io_executor executor, HttpClientOptions options) {
  if (auto ok = init_curl_once(); !ok) return fail(ok.error());
  detail::TransferDefaults defaults{
      .user_agent = std::move(options.user_agent),
      .timeout = options.default_timeout,
      .max_body = options.max_body,
      .ca_pem = {},
      .verify_host = options.verify_host,
      .use_env_proxy = options.use_env_proxy,
  };
  // An empty path leaves ca_pem empty, so the system's roots are used.
  if (!options.ca_file.empty()) {
    auto pem = read_ca_file(options.ca_file);
    if (!pem) return fail(pem.error());
    defaults.ca_pem = std::move(*pem);
  }
  // The thread starts last, so an earlier failure leaves no running loop behind.
  auto loop = detail::CurlLoop::start();
  if (!loop) return fail(loop.error());
  return std::make_shared<CurlHttpClient>(std::move(executor), std::move(defaults), std::move(*loop));
}

}  // namespace tarnwick::net
