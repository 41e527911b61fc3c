#pragma once
// Every event the back end sends to the page: its name and the type its
// payload is written from (json::to_value of that record or value). Emitters
// take the name from here, and the page's event types are generated from this
// table (tests/contract/), so an event's name and payload are written once.
// The payload records are only declared here: their folders sit above this one.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

struct LcuStatus;
struct Settings;
struct ServerStatus;
struct PendingUpdate;
struct PerformanceState;
struct JobProgress;

template <class Payload>
struct PageEvent {
  using payload_type = Payload;
  std::string_view name;
};

namespace page_event {

inline constexpr PageEvent<LcuStatus> lcu_status{"lcu-status"};
inline constexpr PageEvent<Settings> settings_changed{"settings-changed"};
inline constexpr PageEvent<ServerStatus> server_status{"server-status"};
inline constexpr PageEvent<std::nullptr_t> auth_required{"auth-required"};
inline constexpr PageEvent<std::string> account_status{"account-status"};  // the account's status text
inline constexpr PageEvent<PendingUpdate> update_available{"update-available"};
inline constexpr PageEvent<PerformanceState> perf_update{"perf-update"};
inline constexpr PageEvent<JobProgress> older_update{"older-update"};
inline constexpr PageEvent<JobProgress> compare_update{"compare-update"};
inline constexpr PageEvent<bool> window_active{"window-active"};

// Calls `f` with every event above, in this order.
template <class F>
constexpr void for_each(F&& f) {
  f(lcu_status);
  f(settings_changed);
  f(server_status);
  f(auth_required);
  f(account_status);
  f(update_available);
  f(perf_update);
  f(older_update);
  f(compare_update);
  f(window_active);
}

}  // namespace page_event

}  // namespace tarnwick
