#pragma once
// The one way to Riot's API: the service server forwards
// "/riot/{platform}{path}" with the user's bearer token. Adds the memory map
// and disk copies of the request cache, the rate-limit wait and the
// service-status events.
#include <boost/json/value.hpp>

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "cache/cache.hpp"
#include "core/result.hpp"

namespace tarnwick {

// Called with a Riot document before the request answers. A failure text
// refuses the document: it is answered as the request's failure. An accepted
// document answers true when it may be kept (cached, stored, and answered
// from a copy later), false when it answers this one call only.
using RiotDocumentCheck = std::move_only_function<Result<bool>(const boost::json::value&)>;

// Whether a document has the shape of the answer asked for. A well-formed
// answer of another shape is still read for its own call (its reader's
// defaults), but never stands in for a later answer: it is neither cached nor
// stored, and a copy of that shape counts as absent.
using RiotDocumentShape = bool (*)(const boost::json::value&);
inline bool any_riot_document(const boost::json::value&) { return true; }

// thread: runtime. The core of proxied_riot_request: the accepted document
// went to `accept`, which saw it before anything stored it.
Task<Result<void>> proxied_riot_document(Cache& cache, std::string platform, std::string path,
                                         std::optional<Clock::duration> window, RiotDocumentCheck accept);

// thread: runtime. Asks for Riot's document and answers what `read` makes of
// it (`read` takes the JSON value and answers a Result). `path` is the Riot
// API path with its query, beginning with "/", already percent-encoded.
// Only a document `read` accepts and `shape` passes is kept: with a freshness
// window it may come from (and goes into) the memory map, and it is kept on
// disk unless it is about a live game ("/spectator/"). A copy from memory or
// disk that `read` refuses or `shape` fails counts as absent. Errors:
// SIGNIN_REQUIRED, SERVER_UNREACHABLE, NOT_FOUND, ACCOUNT_DENIED / _PENDING /
// _DISABLED, "Not allowed by the Tarnwick server ({reason})", the rate-limit
// sentence, "Bad response: {}" (a 200 whose body broke off or is not JSON),
// `read`'s own failure text (also for a document too large in memory for any
// real answer: `read` is handed an empty value for it, and nothing is kept), "Tarnwick server error {status}", and the
// refusals of an unknown platform or an unsafe path. No error text names the
// token.
template <class Reader>
  requires std::invocable<Reader&, const boost::json::value&>
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
auto proxied_riot_request(Cache& cache, std::string platform, std::string path, std::optional<Clock::duration> window,
                          Reader read, RiotDocumentShape shape = any_riot_document)
    -> Task<std::invoke_result_t<Reader&, const boost::json::value&>> {
  using Record = typename std::invoke_result_t<Reader&, const boost::json::value&>::value_type;
  std::optional<Record> record;
  RiotDocumentCheck accept = [&read, &record, shape](const boost::json::value& document) -> Result<bool> {
    auto made = read(document);
    if (!made) return fail(std::move(made.error()));
    record = std::move(*made);
    return shape(document);
  };
  auto done = co_await proxied_riot_document(cache, std::move(platform), std::move(path), window, std::move(accept));
  if (!done) co_return fail(std::move(done.error()));
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a success means `accept` took a document and set it
  co_return std::move(*record);
}

}  // namespace tarnwick
