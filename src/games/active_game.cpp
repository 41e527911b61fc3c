/*
 * Reads Riot's spectator answer into ActiveGame and fetches it for a player. get_active_game
 * checks the platform and puuid, builds the by-summoner path and hands read_active_game to
 * proxied_riot_request as the reader, with a 60-second window. read_active_game goes through the
 * value rules for each member, so missing or mistyped data gives defaults instead of errors.
 */
#include "games/active_game.hpp"

#include <chrono>

#include "proxy/riot_request.hpp"
#include "riot/platform.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::element;
using riot::int_rule;
using riot::member;
using riot::text_rule;

namespace {

constexpr auto kSpectatorWindow = std::chrono::seconds(60);

ActivePlayer read_player(const bj::value& p) {
  // keystone is the first entry of perks.perkIds, and subStyle comes from the same perks object.
  return ActivePlayer{
      .puuid = text_rule(member(p, "puuid")),
      .riotId = text_rule(member(p, "riotId")),
      .teamId = int_rule(member(p, "teamId")),
      .championId = int_rule(member(p, "championId")),
      .spells = {int_rule(member(p, "spell1Id")), int_rule(member(p, "spell2Id"))},
      .keystone = int_rule(element(member(member(p, "perks"), "perkIds"), 0)),
      .subStyle = int_rule(member(member(p, "perks"), "perkSubStyle")),
  };
}

}  // namespace

ActiveGame read_active_game(const bj::value& document) {
  ActiveGame out;
  out.queueId = int_rule(member(document, "gameQueueConfigId"));
  out.gameStart = int_rule(member(document, "gameStartTime"));
  // Participants or bans that are not an array are skipped, which leaves those lists empty.
  if (const auto* players = member(document, "participants"); players && players->is_array())
    for (const auto& p : players->get_array()) out.participants.push_back(read_player(p));
  if (const auto* bans = member(document, "bannedChampions"); bans && bans->is_array())
    for (const auto& ban : bans->get_array())
      if (std::int64_t id = int_rule(member(ban, "championId")); id > 0) out.bans.push_back(id);
  return out;
}

Task<Result<ActiveGame>> get_active_game(std::shared_ptr<MatchData> data, std::string platform, std::string puuid) {
  // Both checks run before any request is made, so a bad platform or id never reaches the service.
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  if (auto ok = validate_id(puuid); !ok) co_return fail(ok.error());
  // The spectator API is addressed by the platform itself, not its region.
  std::string path = "/lol/spectator/v5/active-games/by-summoner/" + puuid;
  auto reader = [](const bj::value& document) -> Result<ActiveGame> { return read_active_game(document); };
  // kSpectatorWindow is passed as the window to proxied_riot_request.
  std::optional<Clock::duration> window = kSpectatorWindow;
  co_return co_await proxied_riot_request(data->cache(), std::move(platform), std::move(path), window,
                                          std::move(reader));
}

}  // namespace tarnwick
