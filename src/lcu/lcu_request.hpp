#pragma once
// Every REST request to the running League client goes through here.
#include <boost/json/value.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

inline constexpr std::string_view kLcuNotRunning = "League client is not running";

// A path the client is asked for: starts with "/", may carry a query, and has
// nothing that could change where the request goes or how it is framed (no
// "@", "#", "\", "..", white space, control or non-ASCII bytes).
bool is_safe_lcu_path(std::string_view path);

// thread: runtime. One authorised request to https://127.0.0.1:{port}{path}
// with the connection published in `link` (the caller keeps `link` alive
// until the request ends). `method` is GET, POST, PUT, DELETE or PATCH; the
// body goes as compact JSON with sorted keys. Answers the parsed body of a
// 2xx answer (JSON null when it is empty or not JSON), or one of:
//   "League client is not running"          no connection published; nothing sent
//   "League client: {}"                     not sent, no answer, or the body cut off
//   "League client error {status}: {msg}"   any other status; msg is the body's
//                                           string "message", else the whole body
Task<Result<boost::json::value>> lcu_request(const LcuLink& link, std::string method, std::string path,
                                             std::optional<boost::json::value> body = std::nullopt);

}  // namespace tarnwick
