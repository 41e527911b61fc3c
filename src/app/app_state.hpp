#pragma once
// The one application state, built by set-up and shared by every command and
// background task for the life of the process: one object per subsystem,
// each with its own lock discipline (its header says which). A new subsystem
// adds one member here, built in setup.cpp, and its accessor in
// state_parts.hpp; its commands in src/app/commands/ reach it through that
// accessor on call.state, without including this header.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/app_handle.hpp"
#include "app/settings/settings_store.hpp"
#include "app/setup.hpp"
#include "app/update/update_state.hpp"
#include "auth/auth_session.hpp"
#include "cache/cache.hpp"
#include "ddragon/static_data_store.hpp"
#include "game_settings/game_settings.hpp"
#include "imports/client_imports.hpp"
#include "lcu/lcu_link.hpp"
#include "matches/match_data.hpp"
#include "net/http_client.hpp"
#include "runtime/guarded.hpp"
#include "opgg/mcp_client.hpp"
#include "performance/performance.hpp"
#include "players/players.hpp"
#include "server/server_session.hpp"

namespace tarnwick {

// Set-up fills every member before it registers the state; after that the
// members are never replaced, only the contents behind their locks change.
struct AppState {
  explicit AppState(AppHandle app) : app(std::move(app)) {}

  AppHandle app;        // the runtime, the configuration and the shell of the host
  DataFolders folders;  // the data folder and the cache folder
  std::shared_ptr<net::HttpClient> http;         // the shared HTTP client for every outside address
  std::shared_ptr<SettingsStore> settings;       // settings.json and its writers
  std::shared_ptr<ServerSession> server;         // base URL and bearer token of the service
  std::shared_ptr<Cache> cache;                  // memory map and disk copies of service answers
  std::shared_ptr<AuthSession> auth;             // the stored sign-in session's keyring, the cancel signal
  std::shared_ptr<UpdateState> update;           // the newer release found at start, where it goes
  std::shared_ptr<LcuLink> lcu;                  // the League client: connection and live state
  std::shared_ptr<StaticDataStore> static_data;  // the game's static data and the image cache folder
  std::shared_ptr<MatchData> matches;            // the match cache, its fetches, the client-history import
  std::shared_ptr<game_settings::GameSettings> game_settings;  // the opened document, the apply/undo lock
  std::shared_ptr<OpggClient> opgg;              // op.gg's MCP session and its answers' cache
  std::shared_ptr<ClientImports> imports;        // rune pages, Swiftplay slots, item sets, presets
  std::shared_ptr<Players> players;              // profiles and lookups, the last rank snapshot posted
  std::shared_ptr<Performance> performance;      // the refresh's progress, reports and op.gg averages
};

}  // namespace tarnwick
