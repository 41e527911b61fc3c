#include "lcu/lcu_request.hpp"

#include <array>

#include "core/json/json.hpp"
#include "net/body_text.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::array<std::string_view, 5> kMethods = {"GET", "POST", "PUT", "DELETE", "PATCH"};

std::string lcu_failure(std::string_view what) { return "League client: " + std::string(what); }

}  // namespace

bool is_safe_lcu_path(std::string_view path) {
  if (!path.starts_with('/') || path.find("..") != std::string_view::npos) return false;
  for (unsigned char c : path) {
    if (c <= 0x20 || c >= 0x7f || c == '@' || c == '#' || c == '\\') return false;
  }
  return true;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<bj::value>> lcu_request(const LcuLink& link, std::string method, std::string path,
                                    std::optional<bj::value> body) {
  auto connection = link.connection();
  if (!connection) co_return fail(std::string(kLcuNotRunning));
  if (std::ranges::find(kMethods, method) == kMethods.end()) co_return fail(lcu_failure("invalid request method"));
  if (!is_safe_lcu_path(path)) co_return fail(lcu_failure("invalid request path"));
  // Without the client's root the answer could come from anyone: fail closed.
  if (link.root_cert_file().empty())
    co_return fail(lcu_failure("no root certificate for the League client (riotgames.pem in the data folder)"));

  net::HttpRequest request;
  request.method = std::move(method);
  request.url = "https://127.0.0.1:" + std::to_string(connection->port) + path;
  // Set on this request only: the HTTP client is shared by every task.
  request.headers.emplace_back("Authorization", connection->authorization);
  if (body) {
    json::sort_keys(*body);
    request.body = json::write(*body);
    request.headers.emplace_back("Content-Type", "application/json");
  }

  auto response = co_await link.http().send(std::move(request));
  // A transport failure includes a body cut off or not finished in time:
  // half an answer is not taken for an empty one.
  if (!response) co_return fail(lcu_failure(response.error()));

  std::string text = net::decode_body_text(response->body, response->header("Content-Type"));
  if (response->ok()) {
    if (text.empty()) co_return bj::value(nullptr);
    auto parsed = json::read_strict(text);
    co_return parsed ? std::move(*parsed) : bj::value(nullptr);
  }
  std::string message = text;
  if (auto parsed = json::read_strict(text); parsed && parsed->is_object()) {
    if (auto* m = parsed->as_object().if_contains("message"); m && m->is_string()) message = m->as_string();
  }
  co_return fail("League client error " + std::to_string(response->status) + ": " + message);
}

}  // namespace tarnwick
