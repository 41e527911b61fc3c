#pragma once
// The League client's event topics and what one event frame does to the
// live state.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "lcu/lcu_notifier.hpp"
#include "lcu/lcu_link.hpp"
#include "runtime/task.hpp"

namespace tarnwick {

inline constexpr std::string_view kPhaseTopic = "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase";
inline constexpr std::string_view kChampSelectTopic = "OnJsonApiEvent_lol-champ-select_v1_session";
inline constexpr std::string_view kLobbyTopic = "OnJsonApiEvent_lol-lobby_v2_lobby";
inline constexpr std::array<std::string_view, 3> kLcuTopics = {kPhaseTopic, kChampSelectTopic, kLobbyTopic};

// [5,"topic"]: one subscription frame.
std::string subscription_frame(std::string_view topic);

// thread: the supervisor's. One text frame [opcode, topic, {eventType, data,
// uri}]; anything else is skipped. Requests it makes finish before it ends,
// so events take effect in arrival order.
Task<void> handle_lcu_event(LcuNotifier notify, std::shared_ptr<LcuLink> link, std::string text);

// thread: the supervisor's. What a new session reads first: the phase, in
// champion select the gameflow session and the champ-select session, then
// the lobby. A failed request is skipped.
Task<void> replay_lcu_state(LcuNotifier notify, std::shared_ptr<LcuLink> link);

}  // namespace tarnwick
