#pragma once
// Whether a rune page is complete and legal for the current game version,
// and the first thing wrong with it as one sentence for the user. Pure: the
// page editor in the page repeats the same checks with the same sentences.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/static_data/static_data.hpp"

namespace tarnwick {

// The stat shard rows are fixed by the game, not listed in the static data.
inline constexpr std::array<std::array<std::int64_t, 3>, 3> kShardRows = {{
    {5005, 5007, 5008},
    {5001, 5008, 5010},
    {5001, 5011, 5013},
}};

bool shard_fits_row(std::size_t row, std::int64_t id);

// None when the page is legal; else the message of the first failed check.
std::optional<std::string> validate_rune_page(std::span<const Tree> trees, std::int64_t primary_style,
                                              std::int64_t sub_style, std::span<const std::int64_t> perk_ids);

}  // namespace tarnwick
