#pragma once
// The player commands: profile, ranked entries, Riot-ID lookup and search.
#include <string>

#include "app/command.hpp"

namespace tarnwick {

struct PlayerArgs {
  std::string platform;
  std::string puuid;
};
BOOST_DESCRIBE_STRUCT(PlayerArgs, (), (platform, puuid))

struct LookupPlayerArgs {
  std::string riotId;
  std::string platform;
};
BOOST_DESCRIBE_STRUCT(LookupPlayerArgs, (), (riotId, platform))

struct SearchPlayersArgs {
  std::string query;
  std::string platform;
};
BOOST_DESCRIBE_STRUCT(SearchPlayersArgs, (), (query, platform))

// thread: runtime (task rows). Each answers compact JSON or the error text unchanged.
Task<Reply> get_profile_command(Call<PlayerArgs> call);
Task<Reply> get_ranks_command(Call<PlayerArgs> call);
Task<Reply> lookup_player_command(Call<LookupPlayerArgs> call);
Task<Reply> search_players_command(Call<SearchPlayersArgs> call);

}  // namespace tarnwick
