#pragma once
// The reduced kill-damage timeline of one match: who is which participant
// number, every champion kill with the damage its victim received, and the
// elder dragons per team. A small fraction of Riot's timeline document.
#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// One element of a victim's damage list.
struct DamageEntry {
  std::int64_t participantId = 0;  // the dealer's participant number
  std::string kind;                // "OTHER", "MINION", "MONSTER", "TOWER", ...
  std::string spellName;
  std::int64_t spellSlot = 0;
  bool basic = false;  // a basic attack
  std::int64_t physical = 0;
  std::int64_t magic = 0;
  std::int64_t trueDmg = 0;

  friend bool operator==(const DamageEntry&, const DamageEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(DamageEntry, (), (participantId, kind, spellName, spellSlot, basic, physical, magic, trueDmg))

struct KillEvent {
  std::int64_t victimId = 0;  // participant number of the player who died
  std::vector<DamageEntry> received;

  friend bool operator==(const KillEvent&, const KillEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(KillEvent, (), (victimId, received))

struct KillTimeline {
  std::array<std::string, 10> puuids;  // entry N-1: participant number N; empty when none
  std::vector<KillEvent> kills;        // timeline order
  bool ended = false;                  // a GAME_END event was seen
  std::array<std::int64_t, 2> elder{};  // elder dragons of team 100, team 200
  std::uint32_t v = 0;                  // record version; the reader writes 2

  friend bool operator==(const KillTimeline&, const KillTimeline&) = default;
};
BOOST_DESCRIBE_STRUCT(KillTimeline, (), (puuids, kills, ended, elder, v))

constexpr std::array<std::string_view, 2> json_defaulted_keys(const KillTimeline*) {
  return {"elder", "v"};
}

inline constexpr std::uint32_t kill_timeline_version = 2;

// Counts no real game's timeline reaches. A document beyond them is no game:
// it is refused while it is read, before a record of it costs memory.
inline constexpr std::size_t kMaxTimelineParticipants = 16;  // Arena, the largest mode, seats 16
inline constexpr std::size_t kMaxTimelineFrames = 1'000;     // one a minute: over sixteen hours
// Tens of events a minute, a few thousand in a game.
inline constexpr std::size_t kMaxTimelineEvents = 100'000;
// Even the bloodiest modes see a few hundred champion kills in a game.
inline constexpr std::size_t kMaxTimelineKills = 2'000;
// A victim's list names each source of its last seconds' damage: tens per
// kill, a few thousand in a game.
inline constexpr std::size_t kMaxTimelineDamageEntries = 50'000;

// Nothing when the document has no "info" object with a "participants" array
// and a "frames" array, or when it holds more participants, frames, events,
// kills or damage entries than the bounds above.
std::optional<KillTimeline> parse_timeline_kills(const boost::json::value& document);

// One entry per element of `list` (a null pointer or a non-array gives none).
std::vector<DamageEntry> parse_damage_entries(const boost::json::value* list);

}  // namespace tarnwick
