#pragma once
// The League client's live picture as the page sees it: the payload of
// "lcu-status" and the answer of `lcu_status`. Fields in the order written.
#include <boost/describe/class.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

struct TeamMember {
  std::int64_t cellId = 0;
  std::int64_t championId = 0;  // the pick, else the hovered intent
  bool hovering = false;
  std::string position;
  std::string puuid;
  std::string name;  // "gameName#tagLine"; empty when hidden
  bool isMe = false;

  friend bool operator==(const TeamMember&, const TeamMember&) = default;
};
BOOST_DESCRIBE_STRUCT(TeamMember, (), (cellId, championId, hovering, position, puuid, name, isMe))

struct ChampSelectStatus {
  std::int64_t myChampion = 0;
  std::string myPosition;
  bool locked = false;
  std::vector<TeamMember> myTeam;
  std::vector<TeamMember> theirTeam;
  std::vector<std::int64_t> bans;

  friend bool operator==(const ChampSelectStatus&, const ChampSelectStatus&) = default;
};
BOOST_DESCRIBE_STRUCT(ChampSelectStatus, (), (myChampion, myPosition, locked, myTeam, theirTeam, bans))

struct SwiftplaySlot {
  std::uint64_t index = 0;
  std::int64_t championId = 0;
  std::string position;
  std::vector<std::int64_t> perkIds;
  std::array<std::int64_t, 2> spells{};

  friend bool operator==(const SwiftplaySlot&, const SwiftplaySlot&) = default;
};
BOOST_DESCRIBE_STRUCT(SwiftplaySlot, (), (index, championId, position, perkIds, spells))

struct SwiftplayStatus {
  std::int64_t queueId = 0;
  std::vector<SwiftplaySlot> slots;

  friend bool operator==(const SwiftplayStatus&, const SwiftplayStatus&) = default;
};
BOOST_DESCRIBE_STRUCT(SwiftplayStatus, (), (queueId, slots))

// The default value is the state with no League client.
struct LcuStatus {
  bool connected = false;
  std::string phase;
  std::optional<ChampSelectStatus> champSelect;
  std::string gameMode;
  std::int64_t queueId = 0;
  std::optional<SwiftplayStatus> swiftplay;
  std::int64_t endedGameId = 0;

  friend bool operator==(const LcuStatus&, const LcuStatus&) = default;
};
BOOST_DESCRIBE_STRUCT(LcuStatus, (), (connected, phase, champSelect, gameMode, queueId, swiftplay, endedGameId))

// Compact JSON in the field order above.
std::string serialize_lcu_status(const LcuStatus& status);

}  // namespace tarnwick
