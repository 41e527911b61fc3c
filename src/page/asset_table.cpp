/*
 * Finds page files and per-page policy hashes by binary search, which gives wrong misses unless
 * both tables stay sorted by key.
 */
#include "page/asset_table.hpp"

#include <algorithm>

namespace tarnwick::page {

const AssetEntry* AssetTable::find(std::string_view key) const {
  auto it = std::ranges::lower_bound(entries, key, {}, &AssetEntry::key);
  return it != entries.end() && it->key == key ? &*it : nullptr;
}

std::span<const PolicyHash> AssetTable::page_hashes(std::string_view key) const {
  auto it = std::ranges::lower_bound(page_policy_hashes, key, {}, &PagePolicyHashes::key);
  // An HTML key without an entry gets an empty span, not an error.
  if (it != page_policy_hashes.end() && it->key == key) return it->hashes;
  return {};
}

}  // namespace tarnwick::page
