/*
 * Finds a game's match record in layers. The cached summary is read on the blocking pool first.
 * Riot's match service is asked when that record is missing, partial, or older than
 * match_summary_version. The League client is used only for the own player, and only when the
 * requested puuid is theirs and the client is connected. rebuild_from_client answers directly and
 * also stores its record, while import_client_games only fills the match cache, so its result is
 * read back through read_cached.
 */
#include "games/game_summary.hpp"

#include <charconv>

#include "channel/error_codes.hpp"
#include "lcu/lcu_request.hpp"
#include "matches/client_game.hpp"
#include "matches/client_import.hpp"
#include "matches/match_fetch.hpp"
#include "matches/match_files.hpp"
#include "riot/platform.hpp"
#include "core/riot/value_rules.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

// A status is asked only when a link exists; without one the client counts as disconnected.
bool client_connected(const MatchData& data) {
  return data.lcu() && current_lcu_status(*data.lcu()).connected;
}

Task<std::optional<MatchSummary>> read_cached(std::shared_ptr<MatchData> data, std::string id) {
  // The folder and id are captured by value because the read runs on the blocking pool after this
  // frame suspends.
  auto read = [dir = data->matches_dir(), id = std::move(id)] { return read_cached_summary(dir, id); };
  co_return co_await data->runtime().run_blocking(std::move(read));
}

// An old-format record of the own player, made anew from the League client's
// document of the game. Nothing when any step fails, or when the client is
// signed in to another account (its games must not be filed as the user's).
Task<std::optional<MatchSummary>> rebuild_from_client(std::shared_ptr<MatchData> data, OwnPlayer player,
                                                      std::string match_id) {
  // The client files games by number, so an id whose tail is not a number stops here before any
  // client request.
  const auto game_id = game_number_of(match_id);
  if (!game_id) co_return std::nullopt;
  LcuLink& lcu = *data->lcu();
  auto summoner = co_await lcu_request(lcu, "GET", "/lol-summoner/v1/current-summoner");
  // The client's own puuid is passed to the converter alongside the settings' puuid.
  if (!summoner || !client_is_player(*summoner, player)) co_return std::nullopt;
  const std::string client_puuid = riot::text_rule(riot::member(*summoner, "puuid"));

  std::string path = "/lol-match-history/v1/games/" + std::to_string(*game_id);
  auto document = co_await lcu_request(lcu, "GET", std::move(path));
  if (!document) co_return std::nullopt;
  auto record = convert_client_game(*document, match_id, client_puuid, player.puuid);
  if (!record) co_return std::nullopt;
  // The record is copied into the task because the original is still returned below.
  auto store = [matches = data->match_index(), copy = *record] { return matches->store(copy); };
  co_await data->runtime().run_blocking(std::move(store));  // best effort: the record is answered either way
  co_return record;
}

}  // namespace

// Takes the text after the last underscore: "EUW1_123" gives 123, "EUW1_+5" gives 5, while
// "EUW1_+", "EUW1_+-5" and "EUW1_12x" give nothing. The sign is stripped by hand because
// from_chars rejects a leading '+', and the digit check stops "+-5" from parsing as -5.
std::optional<std::int64_t> game_number_of(std::string_view match_id) {
  const auto underscore = match_id.rfind('_');
  std::string_view text = underscore == std::string_view::npos ? match_id : match_id.substr(underscore + 1);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Task<Result<MatchSummary>> load_game_summary(GameSources sources, std::string platform, std::string puuid,
                                             std::string match_id) {
  if (auto ok = validate_id(match_id); !ok) co_return fail(ok.error());
  std::shared_ptr<MatchData> data = sources.matches;
  // Arguments of the awaited calls are named values (see runtime/runtime.hpp).
  std::string read_id = match_id;
  std::optional<MatchSummary> cached = co_await read_cached(data, std::move(read_id));
  // Only a full record at the current version ends the search here; a partial or older one is kept
  // as the fallback.
  if (cached && cached->full && cached->v >= match_summary_version) co_return std::move(*cached);

  std::optional<OwnPlayer> own = data->own_player();
  // The own player counts only when the request is about them, so other players never reach the
  // client paths.
  if (own && own->puuid != puuid) own.reset();

  std::string failure;
  // An unknown platform skips the request but still falls through to the cached and client
  // fallbacks with this failure text.
  if (auto route = platform_region(platform)) {
    std::string riot_route(*route);
    std::string riot_id = match_id;
    auto fetched = co_await fetch_riot_match(data, std::move(riot_route), std::move(riot_id));
    if (fetched) co_return fetched;
    failure = std::move(fetched.error());
  } else {
    failure = "Unknown platform";
  }

  if (cached) {
    // A current but partial record, or any record when the client cannot help, is preferred over
    // Riot's failure.
    if (cached->v >= match_summary_version || !own || !client_connected(*data)) co_return std::move(*cached);
    OwnPlayer player = *own;
    std::string rebuild_id = match_id;
    auto rebuilt = co_await rebuild_from_client(data, std::move(player), std::move(rebuild_id));
    co_return rebuilt ? std::move(*rebuilt) : std::move(*cached);
  }
  // An import runs only when nothing is cached and Riot's answer was NOT_FOUND; other failures are
  // returned as they are.
  if (failure == error_code::kNotFound && own && client_connected(*data)) {
    // Its outcome does not matter: only what it leaves in the match cache counts.
    ClientImportPorts ports = data->import_ports();
    OwnPlayer player = *own;
    co_await import_client_games(std::move(ports), std::move(player));
    std::string again_id = match_id;
    if (auto imported = co_await read_cached(data, std::move(again_id))) co_return std::move(*imported);
  }
  co_return fail(std::move(failure));
}

}  // namespace tarnwick
