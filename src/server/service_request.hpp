#pragma once
// Requests to the service server's own endpoints (rank history, comparison,
// settings sharing, player search, tier list, patch changes). Neither routine
// uses the memory map of the request cache.
#include <boost/json/value.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "server/server_session.hpp"
#include "server/service_answer_bounds.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: runtime. One request (GET, POST, PUT or DELETE) to base URL + path
// with a 25 s time-out; `body` is JSON text sent as application/json. With
// `auth`, the token is required (SIGNIN_REQUIRED without one, nothing sent)
// and sent; without it no Authorization header goes out. The body is capped
// at `max_body`, or kMaxServiceBody when it is 0, and read within
// service_value_budget of that cap. A 2xx answers the parsed body, or the
// body text as a JSON string when it is empty, not JSON or the literal null;
// a 2xx whose body could not be read whole (cut off, too long, not
// decodable) or is over the budget fails with "The Tarnwick server couldn't
// do that.". Other answers count an unreadable body as empty. Errors: "Can't
// reach the Tarnwick server.", SIGNIN_REQUIRED (401 to an authorised
// request), else the reply's "error" text or "The Tarnwick server couldn't
// do that.". With a non-zero `max_body` a longer body fails with
// net::kBodyTooLargeError whatever the status (the server was reached, so it
// counts as online).
Task<Result<boost::json::value>> server_json_request(net::HttpClient& client, ServerSession& session,
                                                     std::string method, std::string path,
                                                     std::optional<std::string> body, bool auth,
                                                     std::size_t max_body = 0);

// thread: runtime. An authorised GET whose last good answer is kept in
// `folder` as "srv-{hex}.json" and answered while the service cannot be
// reached. The body is capped at kMaxServiceBody and read within its
// service_value_budget; a 200 that is not JSON answers null and is not kept,
// and no copy longer than kMaxServiceBody is written. Errors:
// SIGNIN_REQUIRED, SERVER_UNREACHABLE, "ACCOUNT_{REASON}" for a 403,
// "Tarnwick server error {status}: {reason}", where a 200 whose body could
// not be read whole or is over the budget gives the body's error text or
// json::too_large as the reason. The runtime's blocking pool does the file
// work.
Task<Result<boost::json::value>> server_data_get(Runtime& runtime, net::HttpClient& client, ServerSession& session,
                                                 std::filesystem::path folder, std::string path);

}  // namespace tarnwick
