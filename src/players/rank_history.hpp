#pragma once
// The signed-in player's rank snapshots, posted to the service's rank
// history from the profile view: once per distinct snapshot in a run, again
// after a failed post.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "players/players.hpp"
#include "core/riot/league_account.hpp"

namespace tarnwick {

// The post's body: {"puuid","ranks"} with the Solo/Duo and Flex entries in
// Riot's order, compact, every object's keys in ascending byte order.
// Nothing when the player has neither queue.
std::optional<std::string> rank_snapshot_body(std::string_view puuid, const std::vector<RankEntry>& ranks);

// thread: runtime. POST "/rank-history" with `body`, signed in. The answer is
// dropped; a failure is not reported but forgets the remembered snapshot.
Task<void> post_rank_history(std::shared_ptr<Players> players, std::string body);

// thread: any. The profile's snapshot step: only for the settings' own puuid
// (compared byte for byte) with a Solo/Duo or Flex entry, and only when the
// snapshot differs from the one remembered; then the post starts detached.
void offer_rank_snapshot(const std::shared_ptr<Players>& players, const std::string& puuid,
                         const std::vector<RankEntry>& ranks);

}  // namespace tarnwick
