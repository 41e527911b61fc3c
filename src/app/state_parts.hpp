#pragma once
// One subsystem's object out of the application state, for code that needs
// only that part: app_state.hpp pulls in every subsystem's header, this
// names them only, so a command adapter includes just the headers of the
// parts it touches. Set-up, which builds the whole state, includes
// app_state.hpp.
#include <memory>

namespace tarnwick {

struct AppState;
struct DataFolders;
class SettingsStore;
class ServerSession;
class Cache;
struct AuthSession;
struct UpdateState;
class LcuLink;
class StaticDataStore;
class MatchData;
class OpggClient;
class ClientImports;
class Players;
class Performance;
namespace net {
class HttpClient;
}
namespace game_settings {
class GameSettings;
}

const DataFolders& folders_of(const AppState& state);
const std::shared_ptr<net::HttpClient>& http_of(const AppState& state);
const std::shared_ptr<SettingsStore>& settings_of(const AppState& state);
const std::shared_ptr<ServerSession>& server_of(const AppState& state);
const std::shared_ptr<Cache>& cache_of(const AppState& state);
const std::shared_ptr<AuthSession>& auth_of(const AppState& state);
const std::shared_ptr<UpdateState>& update_of(const AppState& state);
const std::shared_ptr<LcuLink>& lcu_of(const AppState& state);
const std::shared_ptr<StaticDataStore>& static_data_of(const AppState& state);
const std::shared_ptr<MatchData>& matches_of(const AppState& state);
const std::shared_ptr<game_settings::GameSettings>& game_settings_of(const AppState& state);
const std::shared_ptr<OpggClient>& opgg_of(const AppState& state);
const std::shared_ptr<ClientImports>& imports_of(const AppState& state);
const std::shared_ptr<Players>& players_of(const AppState& state);
const std::shared_ptr<Performance>& performance_of(const AppState& state);

}  // namespace tarnwick
