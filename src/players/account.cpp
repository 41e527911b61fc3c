#include "players/account.hpp"

#include <chrono>

#include "proxy/riot_request.hpp"
#include "riot/platform.hpp"

namespace tarnwick {

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<PlayerRef>> account_by_riot_id(Cache& cache, std::string platform, std::string game_name,
                                           std::string tag_line) {
  auto region = account_region(platform);
  if (!region) co_return fail("Unknown platform");
  std::string route(*region);
  std::string path =
      "/riot/account/v1/accounts/by-riot-id/" + percent_encode(game_name) + "/" + percent_encode(tag_line);
  // The reader sees the document before it is cached: an answer that is no
  // account never replaces a good copy.
  auto read = [](const boost::json::value& document) { return parse_account(document); };
  co_return co_await proxied_riot_request(cache, route, std::move(path), std::chrono::seconds(600), std::move(read));
}

}  // namespace tarnwick
