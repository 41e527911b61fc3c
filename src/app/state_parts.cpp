/*
 * Gives each accessor declared in state_parts.hpp a body that returns a reference to one member of
 * the AppState passed in. No pointer is copied, so the reference is valid only while that AppState
 * lives; a caller that keeps a part longer must copy the shared_ptr.
 */
#include "app/state_parts.hpp"

#include "app/app_state.hpp"

namespace tarnwick {

// Only this accessor returns a plain struct; every other one here returns a shared_ptr member as
// stored.
const DataFolders& folders_of(const AppState& state) { return state.folders; }
const std::shared_ptr<net::HttpClient>& http_of(const AppState& state) { return state.http; }
const std::shared_ptr<SettingsStore>& settings_of(const AppState& state) { return state.settings; }
const std::shared_ptr<ServerSession>& server_of(const AppState& state) { return state.server; }
const std::shared_ptr<Cache>& cache_of(const AppState& state) { return state.cache; }
const std::shared_ptr<AuthSession>& auth_of(const AppState& state) { return state.auth; }
const std::shared_ptr<UpdateState>& update_of(const AppState& state) { return state.update; }
const std::shared_ptr<LcuLink>& lcu_of(const AppState& state) { return state.lcu; }
const std::shared_ptr<StaticDataStore>& static_data_of(const AppState& state) { return state.static_data; }
const std::shared_ptr<MatchData>& matches_of(const AppState& state) { return state.matches; }
const std::shared_ptr<game_settings::GameSettings>& game_settings_of(const AppState& state) {
  return state.game_settings;
}
const std::shared_ptr<OpggClient>& opgg_of(const AppState& state) { return state.opgg; }
const std::shared_ptr<ClientImports>& imports_of(const AppState& state) { return state.imports; }
const std::shared_ptr<Players>& players_of(const AppState& state) { return state.players; }
const std::shared_ptr<Performance>& performance_of(const AppState& state) { return state.performance; }

}  // namespace tarnwick
