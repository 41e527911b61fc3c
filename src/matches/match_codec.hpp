#pragma once
// The stored form of one match record: compact JSON, members in the record's
// declared order, nothing left out and no null. The reader takes either the
// object form (members in any order, unknown keys skipped) or the array form
// (values by position), with strict types and the defaults of the optional
// trailing members.
#include <optional>
#include <string>
#include <string_view>

#include "core/riot/match_summary.hpp"

namespace tarnwick {

// Compact JSON of the record; thread-agnostic.
std::string encode_match_summary(const MatchSummary& summary);

// Nothing when the text is not exactly one readable record (white space
// around it allowed). Callers drop the reason, so none is given.
std::optional<MatchSummary> decode_match_summary(std::string_view text);

}  // namespace tarnwick
