// The command table: every command the page may call, its arguments in the
// order they are read, and where it runs. A name not listed here is refused.
#include <array>

#include "app/auth_state_command.hpp"
#include "app/cache_commands.hpp"
#include "app/commands/imports_commands.hpp"
#include "app/command.hpp"
#include "app/identity_commands.hpp"
#include "app/inline_commands.hpp"
#include "app/update.hpp"
#include "auth/account_commands.hpp"
#include "auth/sign_in.hpp"
#include "ddragon/static_commands.hpp"
#include "lcu/lcu_commands.hpp"

namespace tarnwick {

namespace {

using K = ArgKind;

constexpr ArgSpec kNoArgs[] = {{"", K::Text}};  // placeholder so the span has storage; sliced to zero
constexpr ArgSpec kUrl[] = {{"url", K::Text}};
constexpr ArgSpec kServerUrl[] = {{"serverUrl", K::Text}};
constexpr ArgSpec kIdentity[] = {{"riotId", K::Text}, {"platform", K::Text}};
constexpr ArgSpec kSpells[] = {{"spells", K::IntegerArray}};
constexpr ArgSpec kRiotId[] = {{"riotId", K::Text}};
constexpr ArgSpec kRunePage[] = {{"page", K::Value, false, &check_rune_page_arg}};
constexpr ArgSpec kRecommended[] = {{"championId", K::Integer}, {"position", K::Text}, {"fallbackShards", K::IntegerArray, true}};
constexpr ArgSpec kSlotWrites[] = {{"writes", K::Value, false, &check_slot_writes_arg}};
constexpr ArgSpec kItemSet[] = {{"set", K::Record, false, &check_item_set_arg}};
constexpr ArgSpec kPreset[] = {{"preset", K::Record, false, &check_preset_arg}};
constexpr ArgSpec kChampion[] = {{"championId", K::Integer}};
constexpr ArgSpec kPresetId[] = {{"id", K::Text}};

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
    {"sign_in", RunMode::Task, none(), true, nullptr, &sign_in},
    {"cancel_sign_in", RunMode::Inline, none(), true, &cancel_sign_in, nullptr},
    {"submit_riot_id", RunMode::Task, kRiotId, true, nullptr, &submit_riot_id},
    {"sign_out", RunMode::Task, none(), true, nullptr, &sign_out},
    {"auth_state", RunMode::Task, none(), true, nullptr, &auth_state},
    {"import_runes", RunMode::Task, kRunePage, true, nullptr, &import_runes_command},
    {"recommended_pages", RunMode::Task, kRecommended, true, nullptr, &recommended_pages_command},
    {"import_swiftplay", RunMode::Task, kSlotWrites, true, nullptr, &import_swiftplay_command},
    {"import_item_set", RunMode::Task, kItemSet, true, nullptr, &import_item_set_command},
    {"save_preset", RunMode::Task, kPreset, true, nullptr, &save_preset_command},
    {"list_presets", RunMode::Direct, kChampion, true, &list_presets_command, nullptr},
    {"delete_preset", RunMode::Direct, kPresetId, true, &delete_preset_command, nullptr},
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
