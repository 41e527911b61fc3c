#include "server/service_request.hpp"

#include <chrono>

#include "channel/error_codes.hpp"
#include "fs/json_file.hpp"
#include "core/json/json.hpp"
#include "net/body_text.hpp"
#include "server/digest.hpp"
#include "server/service_answer_bounds.hpp"
#include "server/service_reply.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

constexpr auto kServiceTimeout = std::chrono::seconds(25);
constexpr std::string_view kCouldNotDoThat = "The Tarnwick server couldn't do that.";

}  // namespace

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<boost::json::value>> server_json_request(net::HttpClient& client, ServerSession& session,
                                                     std::string method, std::string path,
                                                     std::optional<std::string> body, bool auth,
                                                     std::size_t max_body) {
  const SessionView view = session.read();
  net::HttpRequest request;
  request.method = std::move(method);
  request.url = view.base_url + path;
  request.timeout = kServiceTimeout;
  const std::size_t cap = max_body != 0 ? max_body : kMaxServiceBody;
  request.max_body = cap;
  // A body that breaks off still lets the status decide.
  request.keep_head_on_body_error = true;
  if (auth) {
    if (!view.token) co_return fail(std::string(error_code::kSigninRequired));
    request.headers.emplace_back("Authorization", "Bearer " + *view.token);
  }
  if (body) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = std::move(body);
  }

  auto answer = co_await client.send(std::move(request));
  if (!answer) {
    session.events().server_status(true);
    co_return fail("Can't reach the Tarnwick server.");
  }
  session.events().server_status(false);
  // A caller that set its own cap needs to tell an over-long answer from an empty one.
  if (max_body != 0 && answer->body_error == net::kBodyTooLargeError) co_return fail(std::string(net::kBodyTooLargeError));
  std::string text = net::decode_body_text(answer->body, answer->header("content-type"));
  auto read = json::read_strict(text, json::default_max_depth, service_value_budget(cap));

  if (answer->ok()) {
    // Half an answer, or one no real answer could be, is no success.
    if (answer->body_error || (!read && read.error() == json::too_large)) co_return fail(std::string(kCouldNotDoThat));
    if (!read || read->is_null()) co_return boost::json::value(boost::json::string(text));
    co_return std::move(*read);
  }
  // Otherwise an unreadable body counts as empty: the status decides.
  const boost::json::value parsed = read ? std::move(*read) : boost::json::value(nullptr);
  if (answer->status == 401 && auth) {
    session.events().auth_required();
    co_return fail(std::string(error_code::kSigninRequired));
  }
  co_return fail(error_member(parsed).value_or(std::string(kCouldNotDoThat)));
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<boost::json::value>> server_data_get(Runtime& runtime, net::HttpClient& client, ServerSession& session,
                                                 std::filesystem::path folder, std::string path) {
  const SessionView view = session.read();
  if (!view.token) co_return fail(std::string(error_code::kSigninRequired));
  const std::filesystem::path copy_file = folder / ("srv-" + digest_stem(path) + ".json");

  net::HttpRequest request;
  request.url = view.base_url + path;
  request.headers = {{"Authorization", "Bearer " + *view.token}};
  request.timeout = kServiceTimeout;
  request.max_body = kMaxServiceBody;
  // A body that breaks off still lets the status decide.
  request.keep_head_on_body_error = true;

  auto answer = co_await client.send(std::move(request));
  if (!answer) {
    session.events().server_status(true);
    if (auto copy = co_await fs::read_json_file(runtime, copy_file)) co_return std::move(*copy);
    co_return fail(std::string(error_code::kServerUnreachable));
  }
  session.events().server_status(false);
  auto parsed = json::read_strict(answer->body, json::default_max_depth, service_value_budget(kMaxServiceBody));

  if (answer->status == 200) {
    // Half an answer, or one no real answer could be, is an error, and
    // nothing of it is kept.
    if (const auto& broke = answer->body_error; broke) co_return fail("Tarnwick server error 200: " + *broke);
    if (!parsed && parsed.error() == json::too_large)
      co_return fail("Tarnwick server error 200: " + std::string(json::too_large));
  }
  boost::json::value value = parsed ? std::move(*parsed) : boost::json::value(nullptr);

  switch (answer->status) {
    case 200:
      // Only a real document replaces the stored copy: an answer that is not
      // JSON (a proxy's error page, say) would otherwise wipe the last good one.
      if (parsed) co_await fs::write_json_file(runtime, copy_file, value, kMaxServiceBody);
      co_return std::move(value);
    case 401:
      session.events().auth_required();
      co_return fail(std::string(error_code::kSigninRequired));
    case 403: {
      std::string reason = error_member(value).value_or("forbidden");
      if (is_account_status(reason)) session.events().account_status(reason);
      co_return fail(std::string(error_code::kAccountPrefix) + text::ascii_upper(reason));
    }
    default:
      co_return fail("Tarnwick server error " + std::to_string(answer->status) + ": " +
                     error_member(value).value_or("request failed"));
  }
}

}  // namespace tarnwick
