#pragma once
// What the op.gg self-test asks of the op.gg client: the figures of one
// champion build and the lane-meta rows. The run builds its own client (no
// session, empty cache) through `make_opgg_selftest_source`.
#include <boost/asio/any_io_executor.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/task.hpp"
#include "selftest/selftest_config.hpp"
#include "core/result.hpp"

namespace tarnwick {

// The parts of a `Build` the report shows.
struct BuildFigures {
  std::optional<std::int64_t> tier;
  std::int64_t runes = 0;   // the primary style; 0 without runes
  std::size_t perks = 0;    // primary, secondary and shard ids together
  std::vector<std::int64_t> spells;
  std::size_t starter = 0;  // item ids of the starter stage
  std::optional<std::vector<std::int64_t>> core;
  std::size_t fourth = 0;
  std::size_t skills = 0;
  std::vector<std::string> max;
  std::size_t weak = 0;
  std::size_t strong = 0;
  std::optional<std::string> note;
};

// The parts of a `LaneMetaRow` the report shows.
struct LaneMetaFigures {
  std::string position;
  std::string champion;
  std::int64_t tier = 0;
  std::int64_t rank = 0;
};

class OpggSelftestSource {
 public:
  virtual ~OpggSelftestSource() = default;
  virtual Task<Result<BuildFigures>> champion_build(std::string champion, std::string position, std::string mode,
                                                    std::int64_t champion_id) = 0;
  virtual Task<Result<std::vector<LaneMetaFigures>>> lane_meta() = 0;
};

// The run's own op.gg client on `executor`, or the reason none could be built.
Result<std::unique_ptr<OpggSelftestSource>> make_opgg_selftest_source(const SelfTestConfig& config,
                                                                      asio::any_io_executor executor);

}  // namespace tarnwick
