#pragma once
// Copies the newest games of the League client's own match history into the
// match cache (partial records) and the player's client-games index, so the
// own player's history shows games Riot's list does not bring.
#include <boost/json/value.hpp>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/async_mutex.hpp"
#include "lcu/lcu_link.hpp"
#include "matches/match_index.hpp"
#include "players/own_player.hpp"
#include "runtime/task.hpp"
#include "core/result.hpp"

namespace tarnwick {

struct ClientImportPorts {
  std::shared_ptr<LcuLink> lcu;
  std::shared_ptr<MatchCacheIndex> matches;  // the match cache: its folder, and the index its writes keep
  std::filesystem::path client_games_dir;
  Runtime* runtime = nullptr;          // its blocking pool does the file work
  std::shared_ptr<AsyncMutex> serial;  // one import at a time, so none loses another's entries
};

// Whether the League client's current-summoner document is `player`'s Riot
// ID (ASCII case ignored); false when the settings hold no Riot ID. The
// client's puuid is its own form and cannot be compared with Riot's; the
// Riot ID can. Thread-agnostic.
bool client_is_player(const boost::json::value& summoner, const OwnPlayer& player);

// thread: runtime. One import run: the client's current summoner (it must be
// `player`'s Riot ID, ASCII case ignored, else nothing is asked or changed),
// its 20 newest games, and one request per game neither indexed nor cached.
// Answers the number of index entries added, or the error text of a failed
// current-summoner or match-list request.
Task<Result<std::size_t>> import_client_games(ClientImportPorts ports, OwnPlayer player);

}  // namespace tarnwick
