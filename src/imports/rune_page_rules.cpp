/*
 * Checks a rune page against the static data's rune trees and the fixed shard rows.
 * validate_rune_page runs its checks in a fixed order and returns the sentence of the first one
 * that fails, so a page with several faults reports only the earliest. complete_shards also uses
 * shard_fits_row on its own to choose shards row by row.
 */
#include "imports/rune_page_rules.hpp"

#include <algorithm>

namespace tarnwick {

namespace {

const Tree* find_tree(std::span<const Tree> trees, std::int64_t id) {
  // Matches on Tree::id through the projection; the first tree with that id wins.
  auto it = std::ranges::find(trees, id, &Tree::id);
  return it == trees.end() ? nullptr : &*it;
}

bool in_row(const std::vector<std::int64_t>& row, std::int64_t id) { return std::ranges::find(row, id) != row.end(); }

// The first row from row 1 on that holds `id`; row 0 (keystones) never counts.
std::optional<std::size_t> secondary_row(const Tree& tree, std::int64_t id) {
  for (std::size_t row = 1; row < tree.rows.size(); ++row)
    if (in_row(tree.rows[row], id)) return row;
  return std::nullopt;
}

}  // namespace

bool shard_fits_row(std::size_t row, std::int64_t id) {
  // Rows past the third are rejected rather than indexed.
  return row < kShardRows.size() && std::ranges::find(kShardRows[row], id) != kShardRows[row].end();
}

std::optional<std::string> validate_rune_page(std::span<const Tree> trees, std::int64_t primary_style,
                                              std::int64_t sub_style, std::span<const std::int64_t> perks) {
  const Tree* primary = find_tree(trees, primary_style);
  if (!primary) return "Pick a primary tree.";
  const Tree* secondary = find_tree(trees, sub_style);
  if (!secondary) return "Pick a secondary tree.";
  if (primary_style == sub_style) return "The secondary tree must differ from the primary tree.";
  // The row-count check guards the reads of rows[0] to rows[3] below.
  if (perks.size() != 9 || primary->rows.size() < 4)
    return "A rune page needs a keystone, 3 primary runes, 2 secondary runes and 3 shards.";
  if (!in_row(primary->rows[0], perks[0])) return "Pick a keystone.";
  for (std::size_t n = 1; n <= 3; ++n)
    if (!in_row(primary->rows[n], perks[n])) return "Pick a rune in primary row " + std::to_string(n) + ".";
  // Each secondary rune is located by its row, with row 0 excluded. Example: perks[4] and perks[5]
  // both in row 2 fail the next check; rows 1 and 3 pass.
  auto first = secondary->rows.size() >= 2 ? secondary_row(*secondary, perks[4]) : std::nullopt;
  auto second = secondary->rows.size() >= 2 ? secondary_row(*secondary, perks[5]) : std::nullopt;
  if (!first || !second) return "Pick two secondary runes.";
  if (*first == *second) return "The two secondary runes must come from different rows.";
  for (std::size_t n = 0; n < 3; ++n)
    if (!shard_fits_row(n, perks[6 + n])) return "Pick a stat shard in row " + std::to_string(n + 1) + ".";
  return std::nullopt;
}

}  // namespace tarnwick
