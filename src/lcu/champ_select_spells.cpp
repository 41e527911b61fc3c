/*
 * Sets the local player's two summoner spells through the client's REST API.
 * apply_champ_select_spells first checks both ids against the static data. It then confirms the
 * gameflow phase is "ChampSelect" and reads the session for the player's current pair, which
 * decides the slot order. Next it PATCHes the selection and reads the session again.
 * find_local_spell_cell serves both reads. Each step that fails ends with an error text, and
 * nothing after it is sent.
 */
#include "lcu/champ_select_spells.hpp"

#include <string>

#include "lcu/lcu_request.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::int_rule;
using riot::member;

namespace {

constexpr std::int64_t kFlash = 4;

// Static data keys spells by their id written as decimal text, so id 4 is looked up as "4".
bool known_spell(const StaticData& data, std::int64_t id) { return data.spells.contains(std::to_string(id)); }

}  // namespace

std::optional<SpellPair> find_local_spell_cell(const bj::value& session) {
  if (!session.is_object()) return std::nullopt;
  std::int64_t local = int_rule(member(session, "localPlayerCellId"));
  const auto* team = member(session, "myTeam");
  if (!team || !team->is_array()) return std::nullopt;
  for (const auto& cell : team->get_array()) {
    // The first cell matching the local cell id is taken.
    if (int_rule(member(cell, "cellId")) == local)
      return SpellPair{int_rule(member(cell, "spell1Id")), int_rule(member(cell, "spell2Id"))};
  }
  return std::nullopt;
}

Task<Result<SpellPair>> apply_champ_select_spells(std::shared_ptr<LcuLink> link, StaticDataLoader load_static,
                                                  std::int64_t a, std::int64_t b) {
  auto data = co_await load_static();
  if (!data) co_return fail(data.error());
  // Equal ids are rejected as well, since one spell cannot fill both slots.
  if (a == b || !known_spell(**data, a) || !known_spell(**data, b)) co_return fail("Unknown summoner spells.");

  auto phase = co_await lcu_request(*link, "GET", "/lol-gameflow/v1/gameflow-phase");
  if (!phase) co_return fail(phase.error());
  if (!phase->is_string() || phase->get_string() != "ChampSelect")
    co_return fail("Spells can only be set during champ select.");

  auto session = co_await lcu_request(*link, "GET", "/lol-champ-select/v1/session");
  if (!session) co_return fail(session.error());
  auto current = find_local_spell_cell(*session);
  if (!current) co_return fail("You're not in this champ select.");

  // Flash stays in the slot the player keeps it in.
  SpellPair send = {a, b};
  // For example, a request of (14, 4) while holding (4, 12) sends (4, 14), and a request of (4,
  // 14) while holding (12, 4) sends (14, 4). When Flash is not already held, the requested order
  // is sent unchanged.
  if (b == kFlash && (*current)[0] == kFlash) send = {kFlash, a};
  else if (a == kFlash && (*current)[1] == kFlash) send = {b, kFlash};

  bj::object body;
  body["spell1Id"] = send[0];
  body["spell2Id"] = send[1];
  auto written = co_await lcu_request(*link, "PATCH", "/lol-champ-select/v1/session/my-selection", bj::value(body));
  if (!written) co_return fail(written.error());

  auto after = co_await lcu_request(*link, "GET", "/lol-champ-select/v1/session");
  if (!after) co_return fail(after.error());
  // The re-read pair must match in slot order, and a missing local cell never matches. A change
  // the client ignores or reorders is therefore reported as a failure.
  if (find_local_spell_cell(*after) != send) co_return fail("The client didn't accept those summoner spells.");
  co_return send;
}

}  // namespace tarnwick
