#pragma once
// The stored form of a kill timeline: compact JSON, members in the record's
// declared order, nothing left out and no null. The reader takes each record
// (timeline, kill, damage entry) as an object or an array, with strict types;
// "elder" and "v" may be missing ([0, 0] and 0).
#include <optional>
#include <string>
#include <string_view>

#include "core/riot/kill_timeline.hpp"

namespace tarnwick {

// Thread-agnostic.
std::string encode_kill_timeline(const KillTimeline& timeline);

// Nothing when the text is not exactly one readable timeline (white space
// around it allowed, a byte-order mark not). Thread-agnostic.
std::optional<KillTimeline> decode_kill_timeline(std::string_view text);

}  // namespace tarnwick
