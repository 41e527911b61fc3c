#include "proxy/riot_request.hpp"

#include <chrono>
#include <cstddef>

#include "channel/error_codes.hpp"
#include "core/json/json.hpp"
#include "proxy/rate_limit.hpp"
#include "proxy/request_path.hpp"
#include "server/service_reply.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

constexpr auto kAttemptTimeout = std::chrono::seconds(40);

// What a Riot document may hold once read, whatever its size in bytes. A
// read value takes about 4 bytes per byte of text (a 35-minute timeline:
// 750 KB of text, 3 MB read), so the largest real documents, timelines of up
// to 2 MB, hold about 8 MB. Twice that leaves room for the longest games and
// for fields Riot adds, while five hostile answers read at once stay well
// below what the byte cap alone lets them take (8 MB of "{}," read whole is
// 80-100 MB).
constexpr std::size_t kMaxDocumentValueBytes = std::size_t{16} << 20;

// A copy answers only when it could have been kept: one the reader refuses,
// or of the wrong shape, counts as absent.
bool accept_copy(const boost::json::value& copy, RiotDocumentCheck& accept) {
  auto accepted = accept(copy);
  return accepted && *accepted;
}

// The last good copy on disk, for when the service cannot give a new one.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<bool> accept_disk_copy(Cache& cache, std::string key, RiotDocumentCheck& accept) {
  auto copy = co_await cache.read_disk_cache(key);
  co_return copy && accept_copy(*copy, accept);
}

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<void>> proxied_riot_document(Cache& cache, std::string platform, std::string path,
                                         std::optional<Clock::duration> window, RiotDocumentCheck accept) {
  if (auto ok = check_riot_platform(platform); !ok) co_return fail(ok.error());
  if (auto ok = check_riot_path(path); !ok) co_return fail(ok.error());

  const std::string key = platform + path;
  if (window) {
    // A copy the reader refuses (another caller's reader let it in) is
    // asked for again.
    if (auto fresh = cache.get_fresh(key, *window); fresh && accept_copy(*fresh, accept)) co_return Result<void>{};
  }

  const SessionView session = cache.session().read();
  if (!session.token) co_return fail(std::string(error_code::kSigninRequired));
  StatusEvents& events = cache.session().events();

  const bool persist = window && path.find("/spectator/") == std::string::npos;
  const auto started = cache.clock().now();
  net::HttpRequest request;
  request.url = session.base_url + "/riot/" + platform + path;
  request.headers = {{"Authorization", "Bearer " + *session.token}};
  request.timeout = kAttemptTimeout;
  // An answer that breaks off still says the service is there.
  request.keep_head_on_body_error = true;

  for (;;) {
    auto answer = co_await cache.client().send(request);
    if (!answer) {
      events.server_status(true);
      if (co_await accept_disk_copy(cache, key, accept)) co_return Result<void>{};
      co_return fail(std::string(error_code::kServerUnreachable));
    }
    events.server_status(false);
    const long status = answer->status;

    if (status == 200) {
      if (const auto& broke = answer->body_error; broke) co_return fail("Bad response: " + *broke);
      auto value = json::read_strict(answer->body, json::default_max_depth, kMaxDocumentValueBytes);
      if (!value && value.error() == json::too_large) {
        // No real answer is that large: the caller's reader refuses it as it
        // refuses any document it cannot read, and nothing of it is kept.
        if (auto read = accept(boost::json::value()); !read) co_return fail(read.error());
      }
      if (!value) co_return fail("Bad response: " + value.error());
      // Only what the caller could read is kept: a well-formed answer of
      // the wrong shape must not replace a good copy.
      auto read = accept(*value);
      if (!read) co_return fail(read.error());
      if (!*read) co_return Result<void>{};
      if (window) cache.put(key, *value);
      if (persist) co_await cache.write_disk_cache(key, *value);
      co_return Result<void>{};
    }
    if (status == 401) {
      events.auth_required();
      co_return fail(std::string(error_code::kSigninRequired));
    }
    if (status == 403) {
      std::string reason = forbidden_reason(answer->body);
      if (is_account_status(reason)) {
        events.account_status(reason);
        co_return fail(std::string(error_code::kAccountPrefix) + text::ascii_upper(reason));
      }
      co_return fail("Not allowed by the Tarnwick server (" + reason + ")");
    }
    if (status == 404) co_return fail(std::string(error_code::kNotFound));
    if (status == 429) {
      if (cache.clock().now() - started >= kRateLimitBudget)
        co_return fail("The Tarnwick server is busy (Riot rate limit). Try again in a few minutes.");
      co_await cache.clock().sleep(retry_after_wait(answer->header("retry-after")));
      continue;
    }
    if (status >= 502 && status <= 504) {
      if (co_await accept_disk_copy(cache, key, accept)) co_return Result<void>{};
    }
    co_return fail("Tarnwick server error " + std::to_string(status));
  }
}

}  // namespace tarnwick
