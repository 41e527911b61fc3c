// The command table: every command the page may call. A name not listed
// here is refused.
#include <array>

#include "app/commands/opgg_commands.hpp"
#include "app/commands/imports_commands.hpp"
#include "app/command.hpp"
#include "app/commands/auth_commands.hpp"
#include "app/commands/cache_commands.hpp"
#include "app/commands/lcu_commands.hpp"
#include "app/commands/settings_commands.hpp"
#include "app/commands/shell_commands.hpp"
#include "app/commands/static_commands.hpp"
#include "app/commands/game_settings_commands.hpp"
#include "app/commands/match_commands.hpp"
#include "app/commands/game_commands.hpp"
#include "app/commands/player_commands.hpp"
#include "app/commands/performance_commands.hpp"
#include "app/commands/progress_commands.hpp"
#include "app/commands/update_commands.hpp"

namespace tarnwick {

namespace {

// Each row: the command's name and its handler. The handler's argument struct
// (beside it in its adapter header) gives the arguments; its type gives where
// it runs.
constexpr CommandRow kCommands[] = {
    command_row<&get_settings>("get_settings"),
    command_row<&open_patch_notes>("open_patch_notes", /*takes_state=*/false),
    command_row<&set_server>("set_server"),
    command_row<&test_server>("test_server"),
    command_row<&set_identity>("set_identity"),
    command_row<&pending_update>("pending_update"),
    command_row<&install_update>("install_update"),
    command_row<&get_static>("get_static"),
    command_row<&clear_cache>("clear_cache"),
    command_row<&lcu_status_command>("lcu_status"),
    command_row<&apply_champ_select_spells_command>("apply_champ_select_spells"),
    command_row<&get_live_stats_command>("get_live_stats"),
    command_row<&sign_in_command>("sign_in"),
    command_row<&cancel_sign_in_command>("cancel_sign_in"),
    command_row<&submit_riot_id_command>("submit_riot_id"),
    command_row<&sign_out_command>("sign_out"),
    command_row<&auth_state_command>("auth_state"),
    command_row<&settings_export>("settings_export"),
    command_row<&settings_open>("settings_open"),
    command_row<&settings_open_link>("settings_open_link"),
    command_row<&settings_apply>("settings_apply"),
    command_row<&settings_undo>("settings_undo"),
    command_row<&settings_backup_info>("settings_backup_info"),
    command_row<&settings_share_create>("settings_share_create"),
    command_row<&settings_share_list>("settings_share_list"),
    command_row<&settings_share_delete>("settings_share_delete"),
    command_row<&get_match_ids_command>("get_match_ids"),
    command_row<&get_matches_command>("get_matches"),
    command_row<&get_history_command>("get_history"),
    command_row<&seen_players_command>("seen_players"),
    command_row<&get_game_command>("get_game"),
    command_row<&get_game_damage_command>("get_game_damage"),
    command_row<&get_active_game_command>("get_active_game"),
    command_row<&get_build>("get_build"),
    command_row<&get_lane_meta>("get_lane_meta"),
    command_row<&get_matchup_tips>("get_matchup_tips"),
    command_row<&get_tierlist>("get_tierlist"),
    command_row<&get_patch_changes>("get_patch_changes"),
    command_row<&import_runes_command>("import_runes"),
    command_row<&recommended_pages_command>("recommended_pages"),
    command_row<&import_swiftplay_command>("import_swiftplay"),
    command_row<&import_item_set_command>("import_item_set"),
    command_row<&save_preset_command>("save_preset"),
    command_row<&list_presets_command>("list_presets"),
    command_row<&delete_preset_command>("delete_preset"),
    command_row<&get_profile_command>("get_profile"),
    command_row<&get_ranks_command>("get_ranks"),
    command_row<&lookup_player_command>("lookup_player"),
    command_row<&search_players_command>("search_players"),
    command_row<&get_performance_state_command>("get_performance_state"),
    command_row<&start_performance_refresh_command>("start_performance_refresh"),
    command_row<&get_game_bench_command>("get_game_bench"),
    command_row<&get_rank_history_command>("get_rank_history"),
    command_row<&compare_friends_command>("compare_friends"),
    command_row<&compare_opt_in_command>("compare_opt_in"),
    command_row<&compare_state_command>("compare_state"),
    command_row<&start_load_older_command>("start_load_older"),
    command_row<&start_compare_command>("start_compare"),
    command_row<&get_progress_command>("get_progress"),
    command_row<&compare_view_command>("compare_view"),
};

}  // namespace

// A view over the static array, valid for the whole process, in the order of kCommands above.
std::span<const CommandRow> command_table() { return kCommands; }

// A linear scan in table order that compares names exactly and case-sensitively. If two rows
// shared a name, the first would win. The pointer returned refers into the static array, so it
// never dangles. Looking up "sign_out" skips "get_build" on its length alone (9 against 8), but
// must compare the full text of "get_game", which has the same length.
const CommandRow* find_command(std::string_view name) {
  // Lengths differ far more often than names; compare them first.
  for (const auto& row : kCommands)
    if (row.name.size() == name.size() && row.name == name) return &row;
  // No row matched, which includes an empty name, since every listed name is non-empty. The caller
  // refuses the command on null.
  return nullptr;
}

}  // namespace tarnwick
