#pragma once
// A plain JSON download: the status is not looked at, so an error page that
// is JSON is answered like any other JSON.
#include <boost/json/value.hpp>

#include <string>

#include "net/http_client.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

// thread: runtime. A transport failure or a body that is not JSON answers the
// failure's description.
Task<Result<boost::json::value>> fetch_json(net::HttpClient& client, std::string url);

}  // namespace tarnwick
