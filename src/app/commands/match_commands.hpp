#pragma once
// The match data commands: id pages, match records, history pages and the
// players seen in cached games.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command.hpp"

namespace tarnwick {

struct MatchIdsArgs {
  std::string platform;
  std::string puuid;
  std::uint32_t start;
  std::uint32_t count;
  std::optional<std::uint32_t> queue;
};
BOOST_DESCRIBE_STRUCT(MatchIdsArgs, (), (platform, puuid, start, count, queue))

struct MatchesArgs {
  std::string platform;
  std::vector<std::string> ids;
};
BOOST_DESCRIBE_STRUCT(MatchesArgs, (), (platform, ids))

struct HistoryArgs {
  std::string platform;
  std::string puuid;
  std::uint32_t start;
  std::uint32_t count;
  std::optional<std::uint32_t> queue;
  std::optional<std::int64_t> before;
};
BOOST_DESCRIBE_STRUCT(HistoryArgs, (), (platform, puuid, start, count, queue, before))

struct SeenPlayersArgs {
  std::string platform;
};
BOOST_DESCRIBE_STRUCT(SeenPlayersArgs, (), (platform))

// thread: runtime (task rows). Each answers compact JSON or the service's error text.
Task<Reply> get_match_ids_command(Call<MatchIdsArgs> call);
Task<Reply> get_matches_command(Call<MatchesArgs> call);
Task<Reply> get_history_command(Call<HistoryArgs> call);
Task<Reply> seen_players_command(Call<SeenPlayersArgs> call);

}  // namespace tarnwick
