/*
 * Converts a KillTimeline to and from its stored JSON text through the shared record writer and
 * strict reader, which take the per-type counts below and the header's defaulted keys.
 */
#include "core/riot/kill_timeline_codec.hpp"

#include "core/json/describe.hpp"
#include "core/json/json.hpp"
#include "core/json/record_forms.hpp"

namespace tarnwick {

constexpr std::size_t json_required_members(const KillTimeline*) { return 3; }  // puuids, kills, ended
constexpr std::size_t json_required_members(const KillEvent*) { return 2; }
constexpr std::size_t json_required_members(const DamageEntry*) { return 8; }

std::string encode_kill_timeline(const KillTimeline& timeline) { return json::write_record(timeline); }

std::optional<KillTimeline> decode_kill_timeline(std::string_view text) {
  auto value = json::read_strict(text);
  KillTimeline out;
  // Text that parses as JSON but does not fit the record shape also yields nothing, never a partly
  // filled timeline.
  if (!value || !json::read_record_forms(*value, out)) return std::nullopt;
  return out;
}

}  // namespace tarnwick
