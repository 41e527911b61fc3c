/*
 * Reads Riot's ranked-entry list and account documents into RankEntry and PlayerRef, and offers
 * two one-key accessors over the same value rules. Only a missing or non-text account puuid is a
 * failure. Every other missing or mistyped field takes its rule's default.
 */
#include "core/riot/league_account.hpp"

#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::int_rule;
using riot::member;
using riot::text_rule;

std::vector<RankEntry> parse_league_entries(const bj::value& document) {
  std::vector<RankEntry> out;
  const auto* list = document.if_array();
  if (!list) return out;
  out.reserve(list->size());
  // Each element yields an entry, even a non-object one, which then holds only empty text and
  // zeros.
  for (const auto& e : *list) {
    out.push_back(RankEntry{
        .queue = text_rule(member(e, "queueType")),
        .tier = text_rule(member(e, "tier")),
        .division = text_rule(member(e, "rank")),
        .lp = int_rule(member(e, "leaguePoints")),
        .wins = int_rule(member(e, "wins")),
        .losses = int_rule(member(e, "losses")),
    });
  }
  return out;
}

Result<PlayerRef> parse_account(const bj::value& document) {
  const bj::value* puuid = member(document, "puuid");
  if (!puuid || !puuid->is_string()) return fail("Bad account response");
  return PlayerRef{
      .puuid = text_rule(puuid),
      .gameName = text_rule(member(document, "gameName")),
      .tagLine = text_rule(member(document, "tagLine")),
  };
}

std::int64_t json_i64(const bj::value& value, std::string_view key) { return int_rule(member(value, key)); }

std::string json_string(const bj::value& value, std::string_view key) { return text_rule(member(value, key)); }

}  // namespace tarnwick
