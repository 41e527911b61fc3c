#pragma once
// The page's three League-client commands.
#include <cstdint>
#include <vector>

#include "app/command.hpp"

namespace tarnwick {

// thread: main. At once: the live state as it stands.
Reply lcu_status_command(const CommandCall& call);

struct ChampSelectSpellsArgs {
  std::vector<std::int64_t> spells;
};
BOOST_DESCRIBE_STRUCT(ChampSelectSpellsArgs, (), (spells))

// task: spells [first, second] → [spell1Id, spell2Id] as the client holds them.
Task<Reply> apply_champ_select_spells_command(Call<ChampSelectSpellsArgs> call);
// task: the running game's LiveStats.
Task<Reply> get_live_stats_command(CommandCall call);

}  // namespace tarnwick
