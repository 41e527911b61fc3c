/*
 * Orders Riot match ids by the number after their last underscore and merges two id lists into one
 * list. The merged list runs newest first, drops adjacent duplicates and is capped at
 * merged_match_ids_limit. trailing_number_key supplies the sort key, and an unreadable number
 * sorts as 0.
 */
#include "core/riot/match_ids.hpp"

#include <algorithm>
#include <charconv>

namespace tarnwick {

std::uint64_t trailing_number_key(std::string_view id) {
  auto underscore = id.rfind('_');
  std::string_view number = underscore == std::string_view::npos ? id : id.substr(underscore + 1);
  // The "+" is stripped here because std::from_chars does not accept a leading plus, and the digit
  // check below would reject it.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (number.empty()) return 0;
  // Rejecting every non-digit first means from_chars can neither stop early nor read a sign. For
  // example, "EUW1_12a" gives 0.
  for (char c : number)
    if (c < '0' || c > '9') return 0;
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // After the digit check only overflow can fail: for example, 20 digits above
  // 18446744073709551615 give result_out_of_range and key 0.
  if (ec != std::errc() || end != number.data() + number.size()) return 0;
  return value;
}

std::vector<std::string> merge_match_ids(std::vector<std::string> first, std::vector<std::string> second) {
  first.reserve(first.size() + second.size());
  for (auto& id : second) first.push_back(std::move(id));
  if (first.size() < 2) return first;

  // Keys computed once; equal keys keep their concatenated order.
  std::vector<std::pair<std::uint64_t, std::string>> keyed;
  keyed.reserve(first.size());
  for (auto& id : first) keyed.emplace_back(trailing_number_key(id), std::move(id));
  // Descending by key, so ids whose key is 0 sort last.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<std::string> out;
  out.reserve(std::min(keyed.size(), merged_match_ids_limit));
  for (auto& [key, id] : keyed) {
    // An id present in both lists has one key, so its copies sort next to each other and the
    // second is dropped. Another id with the same key lying between them would keep both copies.
    if (!out.empty() && out.back() == id) continue;  // only consecutive repeats
    // The cap is tested after the duplicate check, so skipped repeats do not count toward the 100.
    if (out.size() == merged_match_ids_limit) break;
    out.push_back(std::move(id));
  }
  return out;
}

}  // namespace tarnwick
