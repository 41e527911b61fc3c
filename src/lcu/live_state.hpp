#pragma once
// The handlers that keep the League client's live state: each writes under
// the live-state lock, takes the copy in the same hold, and sends it to the
// page as "lcu-status" after the lock is released. All of them run on the
// supervisor's task, one event at a time.
#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string>

#include "lcu/lcu_notifier.hpp"
#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

// A failed delivery is dropped: the stored state stands either way.
void emit_lcu_status(const LcuNotifier& notify, const LcuStatus& status);

// Stores the phase (also when unchanged) and clears what it ends: the
// champion select for every phase but "ChampSelect", the Swiftplay lobby for
// the in-game phases. Entering champion select brings a hidden window back.
void on_gameflow_phase(const LcuNotifier& notify, LcuLink& link, const std::string& phase);

// thread: runtime. GET "/lol-gameflow/v1/session" and stores the queue's
// game mode and id; a failed request stores nothing.
Task<void> refresh_gameflow_session(LcuNotifier notify, std::shared_ptr<LcuLink> link);

// Rebuilds the champion-select record; stores and emits only on a change.
void on_champ_select_session(const LcuNotifier& notify, LcuLink& link, const boost::json::value& session);

// Rebuilds the Swiftplay record; stores and emits only on a change. The
// first champion set in the slots brings a hidden window back.
void on_lobby(const LcuNotifier& notify, LcuLink& link, const boost::json::value& lobby);

void store_swiftplay(const LcuNotifier& notify, LcuLink& link, std::optional<SwiftplayStatus> swiftplay);
void clear_swiftplay(const LcuNotifier& notify, LcuLink& link);

// Asks the notifier to bring the main window back when it exists and is
// hidden; a visible one is not touched.
void bring_back_hidden_window(const LcuNotifier& notify);

}  // namespace tarnwick
