/*
 * Applies League-client event frames to the link's live state, and replays that state for a new
 * session. handle_lcu_event pulls the topic, the delete flag, the data and the uri out of one
 * frame and dispatches on the topic. Phase events go through on_phase_event. That function
 * compares the stored phase with the new one, so it fetches the gameflow session only on entering
 * champion select and records the ended game id only on entering EndOfGame. replay_lcu_state
 * issues the REST reads that stand in for events missed before subscribing.
 */
#include "lcu/lcu_events.hpp"

#include "core/json/json.hpp"
#include "lcu/lcu_request.hpp"
#include "lcu/live_state.hpp"
#include "core/riot/value_rules.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// A phase that is not a string, such as the null data of a frame without "data", reads as "None".
std::string phase_text(const bj::value& data) { return data.is_string() ? std::string(data.get_string()) : "None"; }

Task<void> on_phase_event(LcuNotifier notify, std::shared_ptr<LcuLink> link, std::string phase) {
  // The phase is read before on_gameflow_phase overwrites it, so repeated events for the same
  // phase do not repeat the follow-up requests.
  std::string before = link->status().phase;
  on_gameflow_phase(notify, *link, phase);
  if (phase == "ChampSelect" && before != "ChampSelect") co_await refresh_gameflow_session(notify, link);
  if (phase == "EndOfGame" && before != "EndOfGame") {
    auto session = co_await lcu_request(*link, "GET", "/lol-gameflow/v1/session");
    if (!session) co_return;
    auto game_id = riot::exact_i64(riot::member(riot::member(*session, "gameData"), "gameId"));
    // Only a positive game id is recorded. A failed request or a missing id leaves endedGameId
    // unchanged.
    if (!game_id || *game_id <= 0) co_return;
    auto snapshot = link->update([&](LcuStatus& s) { s.endedGameId = *game_id; });
    emit_lcu_status(notify, snapshot);
  }
}

}  // namespace

std::string subscription_frame(std::string_view topic) {
  // For example, the phase topic gives [5,"OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"], with
  // write_string supplying the quotes and any escaping.
  std::string frame = "[5,";
  json::write_string(frame, topic);
  frame += "]";
  return frame;
}

Task<void> handle_lcu_event(LcuNotifier notify, std::shared_ptr<LcuLink> link, std::string text) {
  auto parsed = json::read_strict(text);
  if (!parsed || !parsed->is_array()) co_return;
  const auto& frame = parsed->get_array();
  // The frame needs a topic at index 1 and a payload at index 2; the opcode at index 0 is not
  // checked.
  if (frame.size() < 3 || !frame[1].is_string()) co_return;
  std::string_view topic = frame[1].get_string();

  bool deleted = false;
  bj::value data = nullptr;
  std::optional<std::string> uri;
  if (const auto* event = frame[2].if_object()) {
    // Only "Delete" counts as a deletion; any other eventType, or none, is treated as an update.
    if (const auto* type = event->if_contains("eventType"); type && type->is_string())
      deleted = type->get_string() == "Delete";
    if (const auto* d = event->if_contains("data")) data = *d;
    if (const auto* u = event->if_contains("uri"); u && u->is_string()) uri = std::string(u->get_string());
  }

  if (topic == kPhaseTopic) {
    co_await on_phase_event(notify, link, phase_text(data));
  } else if (topic == kChampSelectTopic) {
    if (deleted) {
      auto snapshot = link->update([](LcuStatus& s) { s.champSelect.reset(); });
      emit_lcu_status(notify, snapshot);
    } else {
      on_champ_select_session(notify, *link, data);
    }
  } else if (topic == kLobbyTopic) {
    // Sub-resources of the lobby (members, invitations) share the topic.
    if (uri != "/lol-lobby/v2/lobby") co_return;
    if (!deleted) on_lobby(notify, *link, data);
    else if (link->status().swiftplay) clear_swiftplay(notify, *link);
  }
}

Task<void> replay_lcu_state(LcuNotifier notify, std::shared_ptr<LcuLink> link) {
  if (auto phase = co_await lcu_request(*link, "GET", "/lol-gameflow/v1/gameflow-phase"))
    on_gameflow_phase(notify, *link, phase_text(*phase));
  // This checks the phase just stored, or the earlier one when the phase request failed.
  if (link->status().phase == "ChampSelect") {
    co_await refresh_gameflow_session(notify, link);
    if (auto session = co_await lcu_request(*link, "GET", "/lol-champ-select/v1/session"))
      on_champ_select_session(notify, *link, *session);
  }
  // The lobby is read whatever the phase.
  if (auto lobby = co_await lcu_request(*link, "GET", "/lol-lobby/v2/lobby")) on_lobby(notify, *link, *lobby);
}

}  // namespace tarnwick
