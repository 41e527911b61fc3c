/*
 * Picks out a Swiftplay lobby from the client's lobby JSON and reads the local player's slots.
 * parse_swiftplay_lobby checks the mode or queue, then builds one SwiftplaySlot per element of the
 * slots array. For each slot, read_perk_ids parses the slot's perks text, which is itself JSON,
 * into its integer ids.
 */
#include "lcu/swiftplay_lobby.hpp"

#include "core/json/json.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::int_rule;
using riot::member;
using riot::text_rule;

std::vector<std::int64_t> read_perk_ids(std::string_view perks) {
  std::vector<std::int64_t> ids;
  auto parsed = json::read_strict(perks);
  // A perks text that fails the strict parse gives no ids, the same as a text without a "perkIds"
  // array.
  if (!parsed) return ids;
  const auto* list = member(*parsed, "perkIds");
  if (!list || !list->is_array()) return ids;
  for (const auto& id : list->get_array())
    if (auto value = riot::exact_i64(&id)) ids.push_back(*value);
  return ids;
}

std::optional<SwiftplayStatus> parse_swiftplay_lobby(const bj::value& lobby) {
  const auto* config = member(lobby, "gameConfig");
  if (!config || !config->is_object()) return std::nullopt;
  const auto* mode = member(config, "gameMode");
  std::int64_t queue = int_rule(member(config, "queueId"));
  // Either sign is enough: a lobby on queue 480 counts even when its game mode text differs or is
  // absent.
  bool swiftplay = (mode && mode->is_string() && mode->get_string() == "SWIFTPLAY") || queue == 480;
  if (!swiftplay) return std::nullopt;
  const auto* slots = member(member(lobby, "localMember"), "playerSlots");
  if (!slots || !slots->is_array()) return std::nullopt;

  SwiftplayStatus status;
  status.queueId = queue;
  std::uint64_t index = 0;
  for (const auto& slot : slots->get_array()) {
    SwiftplaySlot s;
    // Counts from 0 in array order, so each slot keeps its place in the lobby's list.
    s.index = index++;
    s.championId = int_rule(member(slot, "championId"));
    s.position = text_rule(member(slot, "positionPreference"));
    s.perkIds = read_perk_ids(text_rule(member(slot, "perks")));
    s.spells = {int_rule(member(slot, "spell1")), int_rule(member(slot, "spell2"))};
    status.slots.push_back(std::move(s));
  }
  return status;
}

}  // namespace tarnwick
