#pragma once
// One page of a player's match history: Riot's id page and its summaries;
// for the program's own player also the games imported from the League
// client's own history that fall between this page's games, newest first.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "matches/client_import.hpp"
#include "matches/match_data.hpp"
#include "core/riot/match_summary.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct HistoryQuery {
  std::string platform;
  std::string puuid;
  std::uint32_t start = 0;
  std::uint32_t count = 0;
  std::optional<std::uint32_t> queue;
  std::optional<std::int64_t> before;  // client games created at or after it stay out
};

struct HistoryPage {
  std::vector<MatchSummary> matches;
  std::uint32_t nextStart = 0;  // start + ids Riot returned, wrapping like the 32-bit value it is
  bool done = false;            // Riot returned fewer ids than asked for
};
BOOST_DESCRIBE_STRUCT(HistoryPage, (), (matches, nextStart, done))

// thread: runtime. The own player (asked once per page, after the Riot
// requests) gets the League client's own games merged in. Errors: "Unknown platform '{platform}'", the id page's
// error, or, when no summary is left, the error of the earliest failed id.
Task<Result<HistoryPage>> get_history(std::shared_ptr<MatchData> data, HistoryQuery query);

}  // namespace tarnwick
