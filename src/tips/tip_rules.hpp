#pragma once
// The rule engine behind the matchup tips: from the enemy team, their live
// items and scores, the player's items and build class, at most three items
// to buy, each with the enemies it answers and a sentence why. Pure: it reads
// only the context and cannot fail.
#include <string>
#include <vector>

#include "tips/tip_records.hpp"

namespace tarnwick {

MatchupTips tip_rules(const TipContext& context);

// "", "A", "A and B", "A, B and C".
std::string join_champion_names(const std::vector<const EnemyInfo*>& enemies);

}  // namespace tarnwick
