/*
 * Fetches the running game's all-game-data document from its local endpoint and reduces it to
 * LiveStats. parse_live_stats reads the game time, the mode, and the active player's gold and
 * keystone, then hands each allPlayers entry to parse_player, which relies on number and inventory
 * for non-text fields. get_live_stats first decides whether to ask at all, then maps transport,
 * status and JSON failures to the two error texts.
 */
#include "lcu/live_stats.hpp"

#include <algorithm>
#include <utility>

#include "core/json/json.hpp"
#include "net/url_parts.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::int_rule;
using riot::member;
using riot::text_rule;

namespace {

// Accepts every JSON number kind as a double, so an integral 500 and a fractional 512.4 both read;
// null, strings and absent values give 0.
double number(const bj::value* v) {
  if (!v) return 0;
  if (v->is_double()) return v->get_double();
  if (v->is_int64()) return static_cast<double>(v->get_int64());
  if (v->is_uint64()) return static_cast<double>(v->get_uint64());
  return 0;
}

std::array<std::int64_t, 7> inventory(const bj::value* items) {
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  if (items && items->is_array()) {
    for (const auto& item : items->get_array())
      pairs.emplace_back(int_rule(member(item, "slot")), int_rule(member(item, "itemID")));
  }
  // Sorted, so that of two entries naming one slot the greater id stays.
  std::ranges::sort(pairs);
  // Seven slots, 0 to 6; an entry whose slot is outside that range is dropped, and a slot without
  // an entry stays 0.
  std::array<std::int64_t, 7> slots{};
  for (const auto& [slot, id] : pairs)
    if (slot >= 0 && slot <= 6) slots[static_cast<std::size_t>(slot)] = id;
  return slots;
}

LivePlayer parse_player(const bj::value& p) {
  LivePlayer out;
  out.riotId = text_rule(member(p, "riotId"));
  // An empty riotId is rebuilt as "{gameName}#{tagLine}"; when both parts are empty too this gives
  // "#", not an empty string.
  if (out.riotId.empty())
    out.riotId = text_rule(member(p, "riotIdGameName")) + "#" + text_rule(member(p, "riotIdTagLine"));
  std::string champion = text_rule(member(p, "rawChampionName"));
  // The key is whatever follows the last underscore, so "a_b_Ahri" gives "Ahri"; a name without
  // one is kept whole.
  auto underscore = champion.rfind('_');
  out.championKey = underscore == std::string::npos ? champion : champion.substr(underscore + 1);
  const auto* team = member(p, "team");
  // Only the exact string "CHAOS" gives team 200; anything else, including a missing team, gives
  // 100.
  out.teamId = team && team->is_string() && team->get_string() == "CHAOS" ? 200 : 100;
  out.level = int_rule(member(p, "level"));
  const auto* scores = member(p, "scores");
  out.kills = int_rule(member(scores, "kills"));
  out.deaths = int_rule(member(scores, "deaths"));
  out.assists = int_rule(member(scores, "assists"));
  out.cs = int_rule(member(scores, "creepScore"));
  out.wardScore = number(member(scores, "wardScore"));
  out.items = inventory(member(p, "items"));
  out.position = text_rule(member(p, "position"));
  return out;
}

}  // namespace

LiveStats parse_live_stats(const bj::value& root) {
  LiveStats stats;
  const auto* game = member(root, "gameData");
  stats.gameTime = number(member(game, "gameTime"));
  stats.gameMode = text_rule(member(game, "gameMode"));
  const auto* me = member(root, "activePlayer");
  stats.myRiotId = text_rule(member(me, "riotId"));
  stats.myGold = number(member(me, "currentGold"));
  const auto* runes = member(me, "fullRunes");
  // The keystone comes from fullRunes.keystone.id, else from the id of the first generalRunes
  // entry, else 0.
  auto keystone = riot::exact_i64(member(member(runes, "keystone"), "id"));
  if (!keystone) keystone = riot::exact_i64(member(riot::element(member(runes, "generalRunes"), 0), "id"));
  stats.myKeystone = keystone.value_or(0);
  if (const auto* players = member(root, "allPlayers"); players && players->is_array()) {
    for (const auto& p : players->get_array()) stats.players.push_back(parse_player(p));
  }
  return stats;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): held by the awaiting caller (runtime.hpp)
Task<Result<LiveStats>> get_live_stats(const LcuLink& link, std::string base_url) {
  // The League client's root also signs the game's certificate; without it,
  // or for an address off this machine, nothing is asked.
  auto parts = net::split_url(base_url);
  if (link.root_cert_file().empty() || !parts || parts->host != "127.0.0.1")
    co_return fail(std::string(kGameNotRunning));

  net::HttpRequest request;
  request.url = base_url + "/liveclientdata/allgamedata";
  // The two-second timeout bounds each call while no game answers.
  request.timeout = std::chrono::seconds(2);
  auto response = co_await link.http().send(std::move(request));
  // No answer head in time: no game. A head followed by a broken body: the
  // game is there but still loading its data.
  if (!response) co_return fail(std::string(net::is_cut_off(response.error()) ? kGameDataNotReady : kGameNotRunning));
  // A status the response does not count as ok is read as the game still loading, not as no game.
  if (!response->ok()) co_return fail(std::string(kGameDataNotReady));
  auto parsed = json::read_strict(response->body);
  // A body that is not strict JSON is also read as not ready; any valid document always yields
  // stats.
  if (!parsed) co_return fail(std::string(kGameDataNotReady));
  co_return parse_live_stats(*parsed);
}

}  // namespace tarnwick
