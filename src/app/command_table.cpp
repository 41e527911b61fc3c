// The command table: every command the page may call, its arguments in the
// order they are read, and where it runs. A name not listed here is refused.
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

using K = ArgKind;

constexpr ArgSpec kNoArgs[] = {{"", K::Text}};  // placeholder so the span has storage; sliced to zero
constexpr ArgSpec kUrl[] = {{"url", K::Text}};
constexpr ArgSpec kServerUrl[] = {{"serverUrl", K::Text}};
constexpr ArgSpec kIdentity[] = {{"riotId", K::Text}, {"platform", K::Text}};
constexpr ArgSpec kSpells[] = {{"spells", K::IntegerArray}};
constexpr ArgSpec kRiotId[] = {{"riotId", K::Text}};
constexpr ArgSpec kLink[] = {{"link", K::Text}};
constexpr ArgSpec kCategories[] = {{"categories", K::TextArray}};
constexpr ArgSpec kId[] = {{"id", K::Text}};
constexpr ArgSpec kPlatform[] = {{"platform", K::Text}};
constexpr ArgSpec kMatchIds[] = {{"platform", K::Text}, {"puuid", K::Text}, {"start", K::SmallInteger},
                                 {"count", K::SmallInteger}, {"queue", K::SmallInteger, true}};
constexpr ArgSpec kGame[] = {{"platform", K::Text}, {"puuid", K::Text}, {"matchId", K::Text}};
constexpr ArgSpec kActiveGame[] = {{"platform", K::Text}, {"puuid", K::Text}};
constexpr ArgSpec kMatches[] = {{"platform", K::Text}, {"ids", K::TextArray}};
constexpr ArgSpec kHistory[] = {{"platform", K::Text},       {"puuid", K::Text},
                                {"start", K::SmallInteger},  {"count", K::SmallInteger},
                                {"queue", K::SmallInteger, true}, {"before", K::Integer, true}};
constexpr ArgSpec kBuild[] = {{"championId", K::Integer}, {"position", K::Text}, {"mode", K::Text}};
constexpr ArgSpec kMatchupTips[] = {{"championId", K::Integer},
                                    {"enemies", K::IntegerArray},
                                    {"laneOpponent", K::Integer, true},
                                    {"keystone", K::Integer, true},
                                    {"buildItems", K::IntegerArray},
                                    {"live", K::Record, true, &check_live_tips_input}};
constexpr ArgSpec kRole[] = {{"role", K::Text}};
constexpr ArgSpec kRunePage[] = {{"page", K::Value, false, &check_rune_page_arg}};
constexpr ArgSpec kRecommended[] = {{"championId", K::Integer}, {"position", K::Text}, {"fallbackShards", K::IntegerArray, true}};
constexpr ArgSpec kSlotWrites[] = {{"writes", K::Value, false, &check_slot_writes_arg}};
constexpr ArgSpec kItemSet[] = {{"set", K::Record, false, &check_item_set_arg}};
constexpr ArgSpec kPreset[] = {{"preset", K::Record, false, &check_preset_arg}};
constexpr ArgSpec kChampion[] = {{"championId", K::Integer}};
constexpr ArgSpec kPresetId[] = {{"id", K::Text}};
constexpr ArgSpec kPlayer[] = {{"platform", K::Text}, {"puuid", K::Text}};
constexpr ArgSpec kSearch[] = {{"query", K::Text}, {"platform", K::Text}};
constexpr ArgSpec kPerfPlayer[] = {{"player", K::Value, true, &check_perf_player_arg}};
constexpr ArgSpec kGameBench[] = {
    {"platform", K::Text}, {"puuid", K::Text}, {"championId", K::Integer}, {"position", K::Text}};
constexpr ArgSpec kOptIn[] = {{"on", K::Boolean, true}};
constexpr ArgSpec kComparePlayer[] = {{"player", K::Value, false, &check_perf_player_arg}};
constexpr ArgSpec kCompareView[] = {{"puuid", K::Text}, {"role", K::Text, true}, {"champion", K::Integer}};

constexpr std::span<const ArgSpec> none() { return std::span<const ArgSpec>(kNoArgs, 0); }

const CommandRow kCommands[] = {
    {"get_settings", RunMode::Inline, none(), true, &get_settings, nullptr},
    {"open_patch_notes", RunMode::Inline, kUrl, false, &open_patch_notes, nullptr},
    {"set_server", RunMode::Direct, kServerUrl, true, &set_server, nullptr},
    {"test_server", RunMode::Task, kServerUrl, true, nullptr, &test_server},
    {"set_identity", RunMode::Task, kIdentity, true, nullptr, &set_identity},
    {"pending_update", RunMode::Direct, none(), true, &pending_update, nullptr},
    {"install_update", RunMode::Task, none(), true, nullptr, &install_update},
    {"get_static", RunMode::Task, none(), true, nullptr, &get_static},
    {"clear_cache", RunMode::Direct, none(), true, &clear_cache, nullptr},
    {"lcu_status", RunMode::Direct, none(), true, &lcu_status_command, nullptr},
    {"apply_champ_select_spells", RunMode::Task, kSpells, true, nullptr, &apply_champ_select_spells_command},
    {"get_live_stats", RunMode::Task, none(), true, nullptr, &get_live_stats_command},
    {"sign_in", RunMode::Task, none(), true, nullptr, &sign_in_command},
    {"cancel_sign_in", RunMode::Inline, none(), true, &cancel_sign_in_command, nullptr},
    {"submit_riot_id", RunMode::Task, kRiotId, true, nullptr, &submit_riot_id_command},
    {"sign_out", RunMode::Task, none(), true, nullptr, &sign_out_command},
    {"auth_state", RunMode::Task, none(), true, nullptr, &auth_state_command},
    {"settings_export", RunMode::Task, none(), true, nullptr, &settings_export},
    {"settings_open", RunMode::Task, none(), true, nullptr, &settings_open},
    {"settings_open_link", RunMode::Task, kLink, true, nullptr, &settings_open_link},
    {"settings_apply", RunMode::Task, kCategories, true, nullptr, &settings_apply},
    {"settings_undo", RunMode::Task, none(), true, nullptr, &settings_undo},
    {"settings_backup_info", RunMode::Inline, none(), true, &settings_backup_info, nullptr},
    {"settings_share_create", RunMode::Task, none(), true, nullptr, &settings_share_create},
    {"settings_share_list", RunMode::Task, none(), true, nullptr, &settings_share_list},
    {"settings_share_delete", RunMode::Task, kId, true, nullptr, &settings_share_delete},
    {"get_match_ids", RunMode::Task, kMatchIds, true, nullptr, &get_match_ids_command},
    {"get_matches", RunMode::Task, kMatches, true, nullptr, &get_matches_command},
    {"get_history", RunMode::Task, kHistory, true, nullptr, &get_history_command},
    {"seen_players", RunMode::Task, kPlatform, true, nullptr, &seen_players_command},
    {"get_game", RunMode::Task, kGame, true, nullptr, &get_game_command},
    {"get_game_damage", RunMode::Task, kGame, true, nullptr, &get_game_damage_command},
    {"get_active_game", RunMode::Task, kActiveGame, true, nullptr, &get_active_game_command},
    {"get_build", RunMode::Task, kBuild, true, nullptr, &get_build},
    {"get_lane_meta", RunMode::Task, none(), true, nullptr, &get_lane_meta},
    {"get_matchup_tips", RunMode::Task, kMatchupTips, true, nullptr, &get_matchup_tips},
    {"get_tierlist", RunMode::Task, kRole, true, nullptr, &get_tierlist},
    {"get_patch_changes", RunMode::Task, none(), true, nullptr, &get_patch_changes},
    {"import_runes", RunMode::Task, kRunePage, true, nullptr, &import_runes_command},
    {"recommended_pages", RunMode::Task, kRecommended, true, nullptr, &recommended_pages_command},
    {"import_swiftplay", RunMode::Task, kSlotWrites, true, nullptr, &import_swiftplay_command},
    {"import_item_set", RunMode::Task, kItemSet, true, nullptr, &import_item_set_command},
    {"save_preset", RunMode::Task, kPreset, true, nullptr, &save_preset_command},
    {"list_presets", RunMode::Direct, kChampion, true, &list_presets_command, nullptr},
    {"delete_preset", RunMode::Direct, kPresetId, true, &delete_preset_command, nullptr},
    {"get_profile", RunMode::Task, kPlayer, true, nullptr, &get_profile_command},
    {"get_ranks", RunMode::Task, kPlayer, true, nullptr, &get_ranks_command},
    {"lookup_player", RunMode::Task, kIdentity, true, nullptr, &lookup_player_command},
    {"search_players", RunMode::Task, kSearch, true, nullptr, &search_players_command},
    {"get_performance_state", RunMode::Inline, kPerfPlayer, true, nullptr, nullptr, &get_performance_state_command},
    {"start_performance_refresh", RunMode::Inline, kPerfPlayer, true, nullptr, nullptr, &start_performance_refresh_command},
    {"get_game_bench", RunMode::Task, kGameBench, true, nullptr, &get_game_bench_command},
    {"get_rank_history", RunMode::Task, none(), true, nullptr, &get_rank_history_command},
    {"compare_friends", RunMode::Task, none(), true, nullptr, &compare_friends_command},
    {"compare_opt_in", RunMode::Task, kOptIn, true, nullptr, &compare_opt_in_command},
    {"compare_state", RunMode::Direct, none(), true, &compare_state_command, nullptr},
    {"start_load_older", RunMode::Direct, none(), true, &start_load_older_command, nullptr},
    {"start_compare", RunMode::Direct, kComparePlayer, true, &start_compare_command, nullptr},
    {"get_progress", RunMode::Task, none(), true, nullptr, &get_progress_command},
    {"compare_view", RunMode::Task, kCompareView, true, nullptr, &compare_view_command},
};

}  // namespace

std::span<const CommandRow> command_table() { return kCommands; }

const CommandRow* find_command(std::string_view name) {
  // Lengths differ far more often than names; compare them first.
  for (const auto& row : kCommands)
    if (row.name.size() == name.size() && row.name == name) return &row;
  return nullptr;
}

}  // namespace tarnwick
