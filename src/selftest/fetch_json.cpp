/*
 * Sends a plain request to a URL and strictly parses the body, failing on a transport or parse
 * error.
 */
#include "selftest/fetch_json.hpp"

#include "core/json/json.hpp"

namespace tarnwick {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<boost::json::value>> fetch_json(net::HttpClient& client, std::string url) {
  net::HttpRequest request;
  // Copied, not moved: url is still needed for the parse error text.
  request.url = url;
  auto response = co_await client.send(std::move(request));
  if (!response) co_return fail(response.error());
  auto parsed = json::read_strict(response->body);
  if (!parsed) co_return fail("invalid JSON from " + url + ": " + parsed.error());
  co_return std::move(*parsed);
}

}  // namespace tarnwick
