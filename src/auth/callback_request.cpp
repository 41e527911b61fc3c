/*
 * Turns the raw bytes of one browser request into a sign-in outcome and the HTTP answer to send
 * back. judge_callback_request decodes the bytes, takes the request target from the first line,
 * and reads its code and error parameters with query_param. Every callback gets a 200 answer built
 * by callback_page and callback_answer, while any other target gets the fixed 404 answer and no
 * outcome.
 */
#include "auth/callback_request.hpp"

#include <vector>

#include "channel/error_codes.hpp"
#include "core/text/unicode.hpp"

namespace tarnwick {

namespace {

constexpr std::string_view kPageTemplateStart = "<!doctype html><html><head><meta charset=utf-8><title>";
constexpr std::string_view kPageTemplateStyle =
    "</title><style>body{margin:0;min-height:100vh;display:grid;place-items:center;background:#101A2B;"
    "color:#F1F5FA;font:15px/1.5 'Segoe UI',system-ui,sans-serif}main{padding:32px;border:1px solid #273A5A;"
    "border-radius:10px;background:#16233A;max-width:380px}h1{font-size:20px;margin:0 0 6px}p{margin:0;"
    "color:#8A9BB3}</style></head><body><main><h1>";
constexpr std::string_view kPageTemplateMiddle = "</h1><p>";
constexpr std::string_view kPageTemplateEnd = "</p></main></body></html>";

constexpr std::string_view kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

constexpr std::string_view kSignInFailed = "Discord sign-in failed. Please try again.";

struct PageText {
  std::string_view heading;
  std::string_view message;
};
constexpr PageText kSignedInPage{"You're signed in", "You can close this tab and go back to Tarnwick."};
constexpr PageText kCancelledPage{"Sign-in cancelled", "You can close this tab."};
constexpr PageText kFailedPage{"Sign-in failed", "Please close this tab and try again from Tarnwick."};

// A code is accepted only when it has at least 20 characters, each an ASCII letter, digit, hyphen
// or underscore, so a 19-character code or one holding '%' or '.' is refused.
bool acceptable_code(std::string_view code) {
  if (code.size() < 20) return false;
  for (char c : code) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The request line's pieces, split at runs of Unicode white space.
std::vector<std::string_view> split_white_space(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t pos = 0, start = std::string_view::npos;
  while (pos < line.size()) {
    std::size_t at = pos;
    auto cp = text::next_code_point(line, pos);
    if (!cp) pos = at + 1;  // cannot happen after the lossy decoding
    const bool space = cp && text::is_white_space(*cp);
    if (space && start != std::string_view::npos) {
      pieces.push_back(line.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!space && start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) pieces.push_back(line.substr(start));
  return pieces;
}

}  // namespace

// Walks the '&'-separated pieces from left to right, so the first match wins: for query
// "state=x&code=abc&code=def" and name "code" it returns "abc". A piece that is just the bare name
// is skipped, and "code=" yields an empty string.
std::optional<std::string> query_param(std::string_view query, std::string_view name) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = query.find('&', start);
    std::string_view piece = query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (piece.size() > name.size() && piece.starts_with(name) && piece[name.size()] == '=')
      return std::string(piece.substr(name.size() + 1));
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

std::string callback_page(std::string_view heading, std::string_view message) {
  std::string page;
  // The heading is counted twice because it fills both the title and the h1.
  page.reserve(kPageTemplateStart.size() + kPageTemplateStyle.size() + kPageTemplateMiddle.size() +
               kPageTemplateEnd.size() + 2 * heading.size() + message.size());
  page.append(kPageTemplateStart).append(heading).append(kPageTemplateStyle).append(heading);
  page.append(kPageTemplateMiddle).append(message).append(kPageTemplateEnd);
  return page;
}

std::string callback_answer(std::string_view page) {
  std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
      "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  answer.append(page);
  return answer;
}

std::string_view not_found_answer() { return kNotFound; }

CallbackJudgement judge_callback_request(std::string_view request_bytes) {
  const std::string request = text::lossy_utf8(request_bytes);
  std::string_view first_line(request);
  // Only the request line is judged; headers and body after the first newline are ignored.
  if (auto lf = first_line.find('\n'); lf != std::string_view::npos) first_line = first_line.substr(0, lf);
  const auto pieces = split_white_space(first_line);
  constexpr std::string_view prefix = "/callback?";
  // For "GET /callback?code=... HTTP/1.1" the target is the second piece; a shorter line or
  // another path gets the 404 answer and no outcome.
  if (pieces.size() < 2 || !pieces[1].starts_with(prefix)) return {std::nullopt, std::string(kNotFound)};

  const std::string_view query = pieces[1].substr(prefix.size());
  const auto code = query_param(query, "code");
  const auto error = query_param(query, "error");
  // An acceptable code wins even when an error parameter is also present. Only the exact error
  // value "cancelled" maps to the cancel code; everything else, including a rejected code, ends as
  // a failure with the failed page.
  if (code && acceptable_code(*code))
    return {CallbackOutcome(*code), callback_answer(callback_page(kSignedInPage.heading, kSignedInPage.message))};
  if (error && *error == "cancelled")
    return {CallbackOutcome(fail(std::string(error_code::kCancelled))),
            callback_answer(callback_page(kCancelledPage.heading, kCancelledPage.message))};
  return {CallbackOutcome(fail(std::string(kSignInFailed))),
          callback_answer(callback_page(kFailedPage.heading, kFailedPage.message))};
}

}  // namespace tarnwick
