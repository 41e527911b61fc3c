/*
 * Keeps the client's live status in the link current as events arrive. Each handler changes the
 * stored LcuStatus through link.update and emits the snapshot that update hands back. The phase
 * and lobby handlers may also ask the notifier to bring back a hidden window. The champion-select
 * and lobby handlers compare the freshly parsed record with the stored one first, so an unchanged
 * event sends nothing.
 */
#include "lcu/live_state.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "channel/event_table.hpp"
#include "lcu/champ_select.hpp"
#include "lcu/lcu_request.hpp"
#include "lcu/swiftplay_lobby.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace {

// Phases in which a Swiftplay lobby record no longer applies; on_gameflow_phase clears that record
// for any of them.
constexpr std::array<std::string_view, 6> kInGamePhases = {"GameStart",  "Reconnect",    "EndOfGame",
                                                           "InProgress", "PreEndOfGame", "WaitingForStats"};

// True once any slot holds a champion; an id of 0 or below counts as none.
bool any_champion(const SwiftplayStatus& swiftplay) {
  return std::ranges::any_of(swiftplay.slots, [](const SwiftplaySlot& s) { return s.championId > 0; });
}

}  // namespace

void emit_lcu_status(const LcuNotifier& notify, const LcuStatus& status) {
  // Without an event sink the status is still stored and only the page update is skipped.
  if (notify.events) notify.events->emit(page_event::lcu_status.name, serialize_lcu_status(status));
}

void bring_back_hidden_window(const LcuNotifier& notify) {
  if (notify.bring_back_window) notify.bring_back_window();
}

void on_gameflow_phase(const LcuNotifier& notify, LcuLink& link, const std::string& phase) {
  bool entering = false;
  // The old phase is read before the update, so only the move into ChampSelect counts; a repeated
  // "ChampSelect" does not bring the window back again.
  if (phase == "ChampSelect") entering = link.status().phase != "ChampSelect";
  bool in_game = std::ranges::find(kInGamePhases, phase) != kInGamePhases.end();
  auto snapshot = link.update([&](LcuStatus& s) {
    s.phase = phase;
    if (phase != "ChampSelect") s.champSelect.reset();
    if (in_game) s.swiftplay.reset();
  });
  emit_lcu_status(notify, snapshot);
  if (entering) bring_back_hidden_window(notify);
}

Task<void> refresh_gameflow_session(LcuNotifier notify, std::shared_ptr<LcuLink> link) {
  auto session = co_await lcu_request(*link, "GET", "/lol-gameflow/v1/session");
  // A failed request leaves the stored mode and queue as they were.
  if (!session) co_return;
  std::string mode;
  std::int64_t queue_id = 0;
  const auto* game_data = riot::member(*session, "gameData");
  // A session without gameData or a queue object still stores an empty mode and queue 0,
  // overwriting earlier values.
  if (const auto* queue = riot::member(game_data, "queue"); queue && queue->is_object()) {
    mode = riot::text_rule(riot::member(queue, "gameMode"));
    queue_id = riot::int_rule(riot::member(queue, "id"));
  }
  auto snapshot = link->update([&](LcuStatus& s) {
    s.gameMode = mode;
    s.queueId = queue_id;
  });
  emit_lcu_status(notify, snapshot);
}

void on_champ_select_session(const LcuNotifier& notify, LcuLink& link, const boost::json::value& session) {
  ChampSelectStatus next = parse_champ_select(session);
  // Compare and store under separate holds: every writer runs on the
  // supervisor's task, so nothing can slip in between.
  auto current = link.status().champSelect;
  // An equal record, with the same picks, hovers and bans, returns before any store or emit.
  if (current && *current == next) return;
  auto snapshot = link.update([&](LcuStatus& s) { s.champSelect = std::move(next); });
  emit_lcu_status(notify, snapshot);
}

void store_swiftplay(const LcuNotifier& notify, LcuLink& link, std::optional<SwiftplayStatus> swiftplay) {
  auto snapshot = link.update([&](LcuStatus& s) { s.swiftplay = std::move(swiftplay); });
  emit_lcu_status(notify, snapshot);
}

void clear_swiftplay(const LcuNotifier& notify, LcuLink& link) { store_swiftplay(notify, link, std::nullopt); }

void on_lobby(const LcuNotifier& notify, LcuLink& link, const boost::json::value& lobby) {
  auto next = parse_swiftplay_lobby(lobby);
  auto current = link.status().swiftplay;
  // No lobby before and none now: nothing to store or send.
  if (!current && !next) return;
  if (current && !next) return store_swiftplay(notify, link, std::nullopt);
  if (current && *current == *next) return;
  // Only the step from no champion in any slot to some champion counts, for example a slot going
  // from 0 to 103; swapping one chosen champion for another does not.
  bool first_champion = any_champion(*next) && (!current || !any_champion(*current));
  store_swiftplay(notify, link, std::move(next));
  if (first_champion) bring_back_hidden_window(notify);
}

}  // namespace tarnwick
