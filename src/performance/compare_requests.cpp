/*
 * Forwards three signed-in service requests, rank history, the friends list and the comparison
 * opt-in. Each builds its method, path and optional body as named locals and hands them to
 * signed_in_request, which sends them with the cache's client and session and returns the
 * service's JSON unchanged.
 */
#include "performance/compare_requests.hpp"

#include "riot/platform.hpp"
#include "server/service_request.hpp"

namespace tarnwick {

namespace {

// thread: runtime. The callers pass named values, never temporaries, into
// this co_await (see runtime/runtime.hpp).
Task<Result<boost::json::value>> signed_in_request(std::shared_ptr<Performance> performance, std::string method,
                                                   std::string path, std::optional<std::string> body) {
  Cache& cache = performance->cache();
  co_return co_await server_json_request(cache.client(), cache.session(), std::move(method), std::move(path),
                                         std::move(body), true);
}

}  // namespace

Task<Result<boost::json::value>> fetch_rank_history(std::shared_ptr<Performance> performance, std::string puuid) {
  // The puuid is validated before it is pasted into the query string, so no request is sent for a
  // bad id.
  if (auto ok = validate_id(puuid); !ok) co_return fail(ok.error());
  // Kept as named locals so no temporary is passed into the co_await below.
  std::string method = "GET", path = "/rank-history?puuid=" + puuid;
  std::optional<std::string> body;
  co_return co_await signed_in_request(std::move(performance), std::move(method), std::move(path), std::move(body));
}

Task<Result<boost::json::value>> fetch_compare_friends(std::shared_ptr<Performance> performance) {
  std::string method = "GET", path = "/compare/friends";
  std::optional<std::string> body;
  co_return co_await signed_in_request(std::move(performance), std::move(method), std::move(path), std::move(body));
}

Task<Result<boost::json::value>> send_compare_opt_in(std::shared_ptr<Performance> performance,
                                                     std::optional<bool> on) {
  // An absent `on` only asks, with GET; a present one writes, with PUT.
  std::string method = on ? "PUT" : "GET", path = "/compare/opt-in";
  std::optional<std::string> body;
  // A fixed literal for each value, so no JSON needs to be built.
  if (on) body = *on ? R"({"on":true})" : R"({"on":false})";
  co_return co_await signed_in_request(std::move(performance), std::move(method), std::move(path), std::move(body));
}

}  // namespace tarnwick
