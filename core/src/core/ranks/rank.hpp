#pragma once
// Lanes, ranked tiers and the op.gg benchmark key shared by the performance
// features.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/riot/league_account.hpp"

namespace tarnwick {

// "TOP"/"JUNGLE"/"MIDDLE"/"BOTTOM"/"UTILITY" (exact case) -> "top"/"jungle"/
// "mid"/"adc"/"support"; anything else none.
std::optional<std::string> normalize_role(std::string_view position);

// The canonical lower-case tier ("iron" .. "challenger") when `text` is one
// ignoring ASCII case; nothing is trimmed.
std::optional<std::string> parse_tier(std::string_view text);

// Exactly one of the two is set: the tier to compare against, or the note
// saying why there is none.
struct RankComparison {
  std::optional<std::string> tier;
  std::optional<std::string> note;

  friend bool operator==(const RankComparison&, const RankComparison&) = default;
};

// Picks the solo queue entry, else the flex one, and reads its tier.
RankComparison rank_comparison(std::span<const RankEntry> entries);

// "{champion}|{lane}|{tier}".
std::string bench_key(std::string_view champion, std::string_view lane, std::string_view tier);

}  // namespace tarnwick
