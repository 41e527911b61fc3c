#pragma once
// Small record builders for the analytics tests: a participant with plain
// figures, a match around participants, and the common shapes (a 1v1 lane,
// a full 5v5). Every figure can be changed after building.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/riot/match_summary.hpp"

namespace tarnwick::test {

inline Participant person(std::string puuid, std::int64_t team, std::string position, std::int64_t champion = 1) {
  Participant p;
  p.puuid = std::move(puuid);
  p.teamId = team;
  p.position = std::move(position);
  p.championId = champion;
  p.kills = 3;
  p.deaths = 3;
  p.assists = 5;
  p.cs = 150;
  p.gold = 9000;
  p.damage = 15000;
  p.vision = 20;
  p.damageTaken = 18000;
  p.wardsPlaced = 8;
  p.wardsKilled = 2;
  p.controlWards = 2;
  p.earlyTakedowns = 1;
  p.timeDead = 60;
  p.objectiveTakedowns = 1;
  p.turretTakedowns = 1;
  p.damageObjectives = 3000;
  p.allyHealShield = 500;
  return p;
}

inline MatchSummary game(std::string id, std::int64_t created, std::vector<Participant> participants,
                         std::int64_t queue = 420, std::int64_t duration = 1800) {
  MatchSummary m;
  m.id = std::move(id);
  m.queueId = queue;
  m.created = created;
  m.duration = duration;
  m.participants = std::move(participants);
  m.full = true;
  m.v = 2;
  m.patch = "14.1";
  return m;
}

// "me" on team 100 against "opp" on team 200 in the same position, with
// identical figures.
inline MatchSummary duel(std::string id, std::int64_t created, std::string position = "MIDDLE",
                         std::int64_t champion = 1, std::int64_t queue = 420) {
  return game(std::move(id), created,
              {person("me", 100, position, champion), person("opp", 200, position, 900)}, queue);
}

inline constexpr std::string_view positions[] = {"TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"};

// Ten players: "me" in `position` on team 100, allies "a-{POSITION}", enemies
// "e-{POSITION}" (enemy champion ids 500 + slot).
inline MatchSummary five_v_five(std::string id, std::int64_t created, std::string_view position = "MIDDLE",
                                std::int64_t champion = 1, std::int64_t queue = 420) {
  std::vector<Participant> ps;
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string pos(positions[i]);
    ps.push_back(person(pos == position ? "me" : "a-" + pos, 100, pos, pos == position ? champion : 100 + std::int64_t(i)));
  }
  for (std::size_t i = 0; i < 5; ++i)
    ps.push_back(person("e-" + std::string(positions[i]), 200, std::string(positions[i]), 500 + std::int64_t(i)));
  return game(std::move(id), created, std::move(ps), queue);
}

inline Participant& who(MatchSummary& m, std::string_view puuid) {
  for (auto& p : m.participants)
    if (p.puuid == puuid) return p;
  throw std::logic_error("no participant " + std::string(puuid));
}
inline Participant& me(MatchSummary& m) { return who(m, "me"); }

}  // namespace tarnwick::test
