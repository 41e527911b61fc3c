#include "opgg/mcp_client.hpp"

#include <boost/json/value_from.hpp>

#include "core/json/json.hpp"
#include "net/body_text.hpp"
#include "net/url_parts.hpp"
#include "opgg/mcp_reply.hpp"
#include "tarnwick_version.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::size_t kMaxCachedBeforeSweep = 100;
constexpr std::chrono::seconds kSweepAge{3600};

constexpr std::string_view kProtocolVersion = "2025-06-18";
constexpr std::string_view kClientName = "tarnwick";

// The endpoint is fixed at start; anything but https (or plain http to this
// machine, for tests and local proxies) would send the player's requests in
// the clear.
bool endpoint_allowed(std::string_view url) {
  auto parts = net::split_url(url);
  if (!parts || parts->has_userinfo) return false;
  if (parts->scheme == "https") return !parts->host.empty();
  return parts->scheme == "http" && (parts->host == "127.0.0.1" || parts->host == "localhost");
}

// A session id goes back out in a header: only visible ASCII and tabs.
bool usable_session(std::string_view id) {
  for (unsigned char c : id)
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return false;
  return true;
}

std::string unavailable(std::string_view why) { return "op.gg unavailable (" + std::string(why) + ")"; }

std::string write_sorted(bj::value body) {
  json::sort_keys(body);
  return json::write(body);
}

std::string initialize_body() {
  return write_sorted(bj::object{
      {"jsonrpc", "2.0"},
      {"id", 0},
      {"method", "initialize"},
      {"params",
       bj::object{{"protocolVersion", kProtocolVersion},
                  {"capabilities", bj::object{}},
                  {"clientInfo", bj::object{{"name", kClientName}, {"version", kVersion}}}}},
  });
}

std::string initialized_body() { return write_sorted(bj::object{{"jsonrpc", "2.0"}, {"method", "notifications/initialized"}}); }

std::string tool_call_body(const std::string& tool, const bj::object& arguments) {
  return write_sorted(bj::object{
      {"jsonrpc", "2.0"},
      {"id", 1},
      {"method", "tools/call"},
      {"params", bj::object{{"name", tool}, {"arguments", arguments}}},
  });
}

std::string cache_key(const std::string& tool, const bj::object& arguments) {
  bj::value sorted = arguments;
  json::sort_keys(sorted);
  return tool + "|" + json::write(sorted);
}

// A retry with a new session helps only when op.gg says it lost or refused
// the session.
bool session_rejected(std::string_view error) {
  return error.size() >= 8 && (error.starts_with("HTTP 404") || error.starts_with("HTTP 400"));
}

}  // namespace

bool holds_data_object(const bj::value& value) {
  const auto* object = value.if_object();
  return object && object->contains("data");
}

OpggClient::OpggClient(std::shared_ptr<net::HttpClient> http, OpggClientOptions options)
    : http_(std::move(http)),
      endpoint_(std::move(options.endpoint)),
      endpoint_allowed_(endpoint_allowed(endpoint_)),
      clock_(options.clock ? std::move(options.clock) : steady_clock_source()) {}

std::size_t OpggClient::cached_entries() const {
  std::lock_guard lock(cache_mutex_);
  return cache_.size();
}

namespace {

// Time since `stored_at`; a reading before it counts as no time at all.
Clock::duration age(Clock::time_point now, Clock::time_point stored_at) {
  return now < stored_at ? Clock::duration::zero() : now - stored_at;
}

}  // namespace

std::optional<bj::value> OpggClient::cached(const std::string& key, std::chrono::seconds lifetime) const {
  auto now = clock_->now();
  std::lock_guard lock(cache_mutex_);
  auto it = cache_.find(key);
  if (it == cache_.end() || age(now, it->second.stored_at) >= lifetime) return std::nullopt;
  return it->second.value;
}

void OpggClient::store(std::string key, const bj::value& value) {
  auto now = clock_->now();
  std::lock_guard lock(cache_mutex_);
  if (cache_.size() > kMaxCachedBeforeSweep)
    std::erase_if(cache_, [&](const auto& entry) { return age(now, entry.second.stored_at) >= kSweepAge; });
  cache_.insert_or_assign(std::move(key), CacheEntry{now, value});
}

Task<Result<OpggClient::PostReply>> OpggClient::post(std::string body, std::optional<std::string> session) {
  if (!endpoint_allowed_) co_return fail("the op.gg address must use https");
  net::HttpRequest request;
  request.method = "POST";
  request.url = endpoint_;
  request.headers = {{"Accept", "application/json, text/event-stream"}, {"Content-Type", "application/json"}};
  if (session) request.headers.emplace_back("Mcp-Session-Id", *session);
  request.body = std::move(body);
  request.max_body = kMaxMcpReplyBytes;
  auto response = co_await http_->send(std::move(request));
  if (!response) co_return fail(response.error());

  PostReply out;
  if (auto id = response->header("mcp-session-id"); id && usable_session(*id)) out.session = std::string(*id);
  if (response->status >= 400) co_return fail("HTTP " + std::to_string(response->status));
  auto text = net::decode_body_text(response->body, response->header("content-type"));
  auto reply = read_mcp_body(text);
  if (!reply) co_return fail(reply.error());
  out.reply = std::move(*reply);
  co_return out;
}

Task<Result<std::string>> OpggClient::ensure_session(std::optional<std::string> rejected) {
  // Whoever holds the lock now may be starting a session; a start that ends
  // while we wait answers us too, failure included, so a hanging op.gg costs
  // one time-out for every caller that piled up behind it, not one each, and
  // nobody goes back to a session that start was meant to replace.
  const auto seen = starts_finished_.load();
  auto guard = co_await session_lock_.lock();
  if (starts_finished_.load() != seen && last_start_) co_return *last_start_;
  // A refused session is never handed out again, even should its
  // replacement fail to start.
  if (rejected && session_ == rejected) session_.reset();
  // Any other stored session is one a caller started after ours was
  // refused: the renewal we came for.
  if (session_) co_return *session_;
  auto outcome = co_await start_session();
  last_start_ = outcome;
  ++starts_finished_;
  co_return outcome;
}

Task<Result<std::string>> OpggClient::start_session() {
  // Arguments are named values: g++ 12 destroys a temporary inside a
  // co_await twice (see runtime.hpp).
  auto initialize = initialize_body();
  std::optional<std::string> no_session;
  auto initialized = co_await post(std::move(initialize), std::move(no_session));
  if (!initialized) co_return fail(unavailable(initialized.error()));
  if (!initialized->session) co_return fail("op.gg did not return a session");
  // Its outcome changes nothing: some servers answer the notification with
  // an error and still serve the session.
  auto notification = initialized_body();
  auto new_session = initialized->session;
  [[maybe_unused]] auto notified = co_await post(std::move(notification), std::move(new_session));
  session_ = initialized->session;
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): checked just above, copied from `initialized`
  co_return *session_;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<bj::value>> mcp_call_tool(OpggClient& client, std::string tool, bj::object arguments,
                                      std::chrono::seconds lifetime, CacheCheck check) {
  auto key = cache_key(tool, arguments);
  if (auto hit = client.cached(key, lifetime)) co_return std::move(*hit);

  auto body = tool_call_body(tool, arguments);
  std::optional<std::string> none_rejected;
  auto session = co_await client.ensure_session(std::move(none_rejected));
  if (!session) co_return fail(session.error());
  std::optional<std::string> sent_session = *session;
  auto posted = co_await client.post(body, std::move(sent_session));
  if (!posted && session_rejected(posted.error())) {
    std::optional<std::string> rejected = *session;
    session = co_await client.ensure_session(std::move(rejected));
    if (!session) co_return fail(session.error());
    sent_session = *session;
    posted = co_await client.post(body, std::move(sent_session));
  }
  if (!posted) co_return fail(unavailable(posted.error()));

  auto tool_text = mcp_tool_text(posted->reply);
  if (!tool_text) co_return fail(tool_text.error());
  auto value = parse_tool_text(*tool_text);
  if (!value) co_return fail(value.error());
  if (!check || check(*value)) client.store(std::move(key), *value);
  co_return std::move(*value);
}

}  // namespace tarnwick
