#pragma once
// Where the damage in one player's fights came from: what hit them in the
// fights they died in, what they hit enemies with in the kills they took
// part in, and the elder dragons per team; or a sentence why there is none.
#include <boost/describe/class.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/damage/damage_record.hpp"
#include "games/game_sources.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct GameDamage {
  std::optional<DamageBreakdown> damage;  // null when `note` says why
  std::array<std::int64_t, 2> elder{};    // team 100, team 200; [0, 0] without a timeline
  std::optional<std::string> note;

  friend bool operator==(const GameDamage&, const GameDamage&) = default;
};
BOOST_DESCRIBE_STRUCT(GameDamage, (), (damage, elder, note))

// thread: runtime. ARAM: Mayhem (queue 2400) reads no timeline; a timeline
// Riot does not have, or a player missing from it, is a note, not an error.
// Errors: "Unknown platform '{platform}'", the game loader's text, "Invalid
// id", the timeline request's text, "Could not read timeline data", the
// static-data loader's text.
Task<Result<GameDamage>> compute_game_damage(GameSources sources, std::string platform, std::string puuid,
                                             std::string match_id);

}  // namespace tarnwick
