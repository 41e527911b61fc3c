#pragma once
// The game screens' commands: one game's detail, its damage breakdown, and
// the game a player is in right now.
#include <string>

#include "app/command.hpp"

namespace tarnwick {

struct GameArgs {
  std::string platform;
  std::string puuid;
  std::string matchId;
};
BOOST_DESCRIBE_STRUCT(GameArgs, (), (platform, puuid, matchId))

struct ActiveGameArgs {
  std::string platform;
  std::string puuid;
};
BOOST_DESCRIBE_STRUCT(ActiveGameArgs, (), (platform, puuid))

// thread: runtime (task rows). Each answers compact JSON or its error text unchanged.
Task<Reply> get_game_command(Call<GameArgs> call);
Task<Reply> get_game_damage_command(Call<GameArgs> call);
Task<Reply> get_active_game_command(Call<ActiveGameArgs> call);

}  // namespace tarnwick
