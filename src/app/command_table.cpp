// The command table: every command the page may call, its arguments in the
// order they are read, and where it runs. A name not listed here is refused.
#include <array>

#include "app/command.hpp"
#include "app/inline_commands.hpp"

namespace tarnwick {

namespace {

using K = ArgKind;

constexpr ArgSpec kNoArgs[] = {{"", K::Text}};  // placeholder so the span has storage; sliced to zero
constexpr ArgSpec kUrl[] = {{"url", K::Text}};

constexpr std::span<const ArgSpec> none() { return std::span<const ArgSpec>(kNoArgs, 0); }

const CommandRow kCommands[] = {
    {"get_settings", RunMode::Inline, none(), true, &get_settings, nullptr},
    {"open_patch_notes", RunMode::Inline, kUrl, false, &open_patch_notes, nullptr},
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
