#include "lcu/lcu_request.hpp"

#include <array>

#include "json/json.hpp"
#include "text/unicode.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

constexpr std::array<std::string_view, 5> kMethods = {"GET", "POST", "PUT", "DELETE", "PATCH"};

std::string lcu_failure(std::string_view what) { return "League client: " + std::string(what); }

std::string charset_of(std::string_view content_type) {
  std::string lower = text::ascii_lower(content_type);
  auto at = lower.find("charset=");
  if (at == std::string::npos) return {};
  std::string_view value = std::string_view(lower).substr(at + 8);
  value = value.substr(0, value.find(';'));
  while (!value.empty() && (value.front() == '"' || value.front() == ' ')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '"' || value.back() == ' ')) value.remove_suffix(1);
  return std::string(value);
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    std::size_t start = pos;
    if (auto cp = text::next_code_point(bytes, pos)) {
      out.append(bytes.substr(start, pos - start));
    } else {
      text::append_utf8(out, 0xFFFD);
      pos = start + 1;
    }
  }
  return out;
}

}  // namespace

bool is_safe_lcu_path(std::string_view path) {
  if (!path.starts_with('/') || path.find("..") != std::string_view::npos) return false;
  for (unsigned char c : path) {
    if (c <= 0x20 || c >= 0x7f || c == '@' || c == '#' || c == '\\') return false;
  }
  return true;
}

std::string decode_body_text(std::string_view body, std::optional<std::string_view> content_type) {
  std::string charset = content_type ? charset_of(*content_type) : std::string();
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252") {
    // Windows-1252 differs from Latin-1 only in 0x80-0x9F, which JSON never
    // needs outside strings; Latin-1 is close enough for error texts.
    std::string out;
    for (unsigned char c : body) text::append_utf8(out, c);
    return out;
  }
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  if (text::is_valid_utf8(body)) return std::string(body);
  return lossy_utf8(body);
}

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

  std::string text = decode_body_text(response->body, response->header("Content-Type"));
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
