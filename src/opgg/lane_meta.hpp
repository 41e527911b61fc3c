#pragma once
// op.gg's lane statistics of the five lanes, flattened into one list.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "opgg/mcp_client.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct LaneMetaRow {
  std::string position;  // the lane whose list held the entry
  std::string champion;  // op.gg's text for the champion, unchanged
  std::int64_t tier = 0;
  std::int64_t rank = 0;
  double winRate = 0;
  double pickRate = 0;
  double banRate = 0;
  double roleRate = 0;
};
BOOST_DESCRIBE_STRUCT(LaneMetaRow, (), (position, champion, tier, rank, winRate, pickRate, banRate, roleRate))

inline constexpr std::chrono::seconds kLaneMetaLifetime{21600};

// The rows of top, jungle, mid, adc and support in that order, each lane in
// op.gg's order; an answer without lane lists gives none.
std::vector<LaneMetaRow> read_lane_meta(const boost::json::value& value);

// thread: runtime. One tool call for all lanes; errors are the op.gg
// client's texts. `client` must outlive the call.
Task<Result<std::vector<LaneMetaRow>>> opgg_lane_meta(OpggClient& client);

}  // namespace tarnwick
