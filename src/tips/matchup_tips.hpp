#pragma once
// The matchup tips of one request: the static data, op.gg's damage type of
// every champion and the player's build class gathered into one context for
// the rule engine, and the optional debug line.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "ddragon/static_data_store.hpp"
#include "opgg/mcp_client.hpp"
#include "runtime/task.hpp"
#include "tips/tip_records.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct TipsRequest {
  std::int64_t championId = 0;
  std::vector<std::int64_t> enemies;
  std::optional<std::int64_t> laneOpponent;
  std::optional<std::int64_t> keystone;
  std::vector<std::int64_t> buildItems;
  std::optional<LiveTipsInput> live;
};

struct TipsServices {
  std::shared_ptr<StaticDataStore> static_data;
  std::shared_ptr<OpggClient> opgg;
  // Holds the switch "tips_debug.on" and the log "tips_debug.jsonl".
  std::filesystem::path cache_dir;
};

// The enemies beyond which, or build items beyond which, a request is refused.
inline constexpr std::size_t kMaxTipEnemies = 5;
inline constexpr std::size_t kMaxTipBuildItems = 20;

// thread: runtime. Errors: "Too many champions or items" (before anything
// else), the static-data loader's text, "Unknown champion". op.gg failures
// only leave a damage type empty.
Task<Result<MatchupTips>> build_matchup_tips(TipsServices services, TipsRequest request);

}  // namespace tarnwick
