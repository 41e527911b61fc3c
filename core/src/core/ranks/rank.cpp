/*
 * Maps Riot position names to lanes, reads tier names, chooses which ranked queue a player is
 * compared by, and builds the text key under which benchmarks are stored. rank_comparison goes
 * through parse_tier, so only a tier from the fixed list yields a comparison tier.
 */
#include "core/ranks/rank.hpp"

#include <array>

namespace tarnwick {

namespace {

// Lowest to highest. parse_tier returns these spellings, so every tier it yields is lower-case.
constexpr std::array<std::string_view, 10> tiers = {"iron",    "bronze", "silver", "gold",        "platinum",
                                                    "emerald", "diamond", "master", "grandmaster", "challenger"};

// Only a is folded; lower must already be lower-case, as every entry of tiers is.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> normalize_role(std::string_view position) {
  if (position == "TOP") return "top";
  if (position == "JUNGLE") return "jungle";
  if (position == "MIDDLE") return "mid";
  if (position == "BOTTOM") return "adc";
  if (position == "UTILITY") return "support";
  return std::nullopt;
}

std::optional<std::string> parse_tier(std::string_view text) {
  for (auto tier : tiers)
    if (equals_ignoring_ascii_case(text, tier)) return std::string(tier);
  return std::nullopt;
}

// Solo queue wins over flex even when listed after it; entries of other queues are never chosen.
RankComparison rank_comparison(std::span<const RankEntry> entries) {
  const RankEntry* chosen = nullptr;
  for (const auto& e : entries)
    if (e.queue == "RANKED_SOLO_5x5") { chosen = &e; break; }
  if (!chosen)
    for (const auto& e : entries)
      if (e.queue == "RANKED_FLEX_SR") { chosen = &e; break; }

  std::string_view tier = chosen ? std::string_view(chosen->tier) : std::string_view();
  if (auto canonical = parse_tier(tier)) return {.tier = std::move(canonical), .note = std::nullopt};
  // No solo or flex entry and an entry with an empty tier both count as unranked; any other text,
  // such as " gold" with a space, gets the unrecognised note.
  if (tier.empty())
    return {.tier = std::nullopt, .note = "You're unranked, so there's no rank average to compare against."};
  return {.tier = std::nullopt,
          .note = "Unrecognised tier \"" + std::string(tier) + "\": rank comparison skipped."};
}

// Example: ("Ahri", "mid", "gold") gives "Ahri|mid|gold". Parts are not escaped.
std::string bench_key(std::string_view champion, std::string_view lane, std::string_view tier) {
  std::string out;
  out.reserve(champion.size() + lane.size() + tier.size() + 2);
  out.append(champion).append("|").append(lane).append("|").append(tier);
  return out;
}

}  // namespace tarnwick
