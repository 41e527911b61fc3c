#include "matches/client_import.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "lcu/lcu_request.hpp"
#include "matches/client_game.hpp"
#include "matches/client_games_index.hpp"
#include "matches/match_files.hpp"
#include "riot/platform.hpp"
#include "core/riot/value_rules.hpp"
#include "core/text/unicode.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace bj = boost::json;
using riot::int_rule;
using riot::member;
using riot::text_rule;

namespace {

constexpr const char* kMatchListPath = "/lol-match-history/v1/products/lol/current-summoner/matches?begIndex=0&endIndex=20";

bool same_ascii_case_blind(std::string_view a, std::string_view b) {
  return text::ascii_lower(a) == text::ascii_lower(b);
}

// The game's record: the cached one when there is any, else the client's
// document converted and stored. Nothing when the game cannot be had or its
// record could not be stored (it is then tried again by a later import).
Task<std::optional<MatchSummary>> client_game_record(ClientImportPorts ports, std::string id, std::int64_t game_id,
                                                     std::string client_puuid, std::string puuid) {
  auto read = [dir = ports.matches->folder(), id] { return read_cached_summary(dir, id); };
  if (auto cached = co_await ports.runtime->run_blocking(std::move(read))) co_return cached;

  std::string path = "/lol-match-history/v1/games/" + std::to_string(game_id);
  auto document = co_await lcu_request(*ports.lcu, "GET", std::move(path));
  if (!document) co_return std::nullopt;
  auto record = convert_client_game(*document, id, client_puuid, puuid);
  if (!record) co_return std::nullopt;
  auto store = [matches = ports.matches, record = *record] { return matches->store(record); };
  if (!co_await ports.runtime->run_blocking(std::move(store))) co_return std::nullopt;
  co_return record;
}

}  // namespace

bool client_is_player(const bj::value& summoner, const OwnPlayer& player) {
  if (player.gameName.empty() || player.tagLine.empty()) return false;
  return same_ascii_case_blind(text_rule(member(summoner, "gameName")), player.gameName) &&
         same_ascii_case_blind(text_rule(member(summoner, "tagLine")), player.tagLine);
}

Task<Result<std::size_t>> import_client_games(ClientImportPorts ports, OwnPlayer player) {
  // Without a Riot ID in the settings the client's player cannot be confirmed.
  if (player.gameName.empty() || player.tagLine.empty()) co_return fail("Set your Riot ID in Settings first.");
  auto serial = co_await ports.serial->lock();

  auto summoner = co_await lcu_request(*ports.lcu, "GET", "/lol-summoner/v1/current-summoner");
  if (!summoner) co_return fail(summoner.error());
  // Another account's games must not be filed as the user's.
  if (!client_is_player(*summoner, player)) co_return fail("The League client is signed in to another account");
  const std::string client_puuid = text_rule(member(*summoner, "puuid"));

  auto list = co_await lcu_request(*ports.lcu, "GET", kMatchListPath);
  if (!list) co_return fail(list.error());
  bj::error_code missing;
  const bj::value* games = list->find_pointer("/games/games", missing);

  // Read under the lock: an import that waited sees the entries of the one before.
  auto read_index = [dir = ports.client_games_dir, puuid = player.puuid] {
    return read_client_games_index(dir, puuid);
  };
  std::vector<IndexEntry> index = co_await ports.runtime->run_blocking(std::move(read_index));
  std::size_t added = 0;

  if (games && games->is_array()) {
    for (const auto& game : games->get_array()) {
      const std::int64_t game_id = int_rule(member(game, "gameId"));
      const std::int64_t queue_id = int_rule(member(game, "queueId"));
      if (game_id == 0 || queue_id <= 0 || text_rule(member(game, "gameMode")) == "PRACTICETOOL") continue;
      const bj::value* platform = member(game, "platformId");
      const std::string id =
          (platform && platform->is_string() ? std::string(platform->get_string()) : std::string("NA1")) + "_" +
          std::to_string(game_id);
      // The id names a file and a Riot path later on.
      if (!validate_id(id)) continue;
      if (std::ranges::any_of(index, [&](const IndexEntry& e) { return e.id == id; })) continue;

      auto record = co_await client_game_record(ports, id, game_id, client_puuid, player.puuid);
      if (!record) continue;
      index.push_back(IndexEntry{id, record->created, queue_id});
      ++added;
    }
  }

  if (added > 0) {
    auto write = [dir = ports.client_games_dir, puuid = player.puuid, index = std::move(index)] {
      return write_client_games_index(dir, puuid, index);
    };
    co_await ports.runtime->run_blocking(std::move(write));
  }
  co_return added;
}

}  // namespace tarnwick
