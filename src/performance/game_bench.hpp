#pragma once
// The op.gg average that one game of the game-detail view is compared with:
// the player's champion in that game's position at the player's tier.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "performance/performance.hpp"
#include "core/result.hpp"

namespace tarnwick {

// op.gg's average KDA for the champion in its lane at the player's tier.
struct GameBench {
  std::string tier;
  double kda = 0;
  std::int64_t games = 0;
};
BOOST_DESCRIBE_STRUCT(GameBench, (), (tier, kda, games))

// thread: runtime. The average, or none when the position is none of
// the five team positions, the player has no usable tier, the champion is
// unknown or op.gg has no average; fails with the static-data loader's or
// op.gg's text. Every answer of op.gg, also "none", is kept for the patch.
Task<Result<std::optional<GameBench>>> game_bench(std::shared_ptr<Performance> performance, std::string platform,
                                                  std::string puuid, std::int64_t champion_id, std::string position);

}  // namespace tarnwick
