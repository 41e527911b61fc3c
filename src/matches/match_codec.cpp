#include "matches/match_codec.hpp"

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "core/json/record_forms.hpp"

namespace tarnwick {

// Each record's optional members trail its required ones, so "how many lead
// the list and must be present" describes both forms: a missing member in
// the object form, and a short array in the array form.
constexpr std::size_t json_required_members(const MatchSummary*) { return 6; }
constexpr std::size_t json_required_members(const Participant*) { return 18; }
constexpr std::size_t json_required_members(const TeamObjectives*) { return 9; }

std::string encode_match_summary(const MatchSummary& summary) { return json::write_record(summary); }

std::optional<MatchSummary> decode_match_summary(std::string_view text) {
  auto value = json::read_strict(text);
  MatchSummary out;
  if (!value || !json::read_record_forms(*value, out)) return std::nullopt;
  return out;
}

}  // namespace tarnwick
