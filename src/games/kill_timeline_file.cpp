#include "games/kill_timeline_file.hpp"

#include <algorithm>
#include <system_error>

#include "fs/files.hpp"
#include "proxy/riot_request.hpp"
#include "core/riot/kill_timeline_codec.hpp"
#include "riot/platform.hpp"
#include "core/riot/value_rules.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace bj = boost::json;

namespace {

// Far above any reduced timeline; a larger file is not ours.
constexpr std::size_t kMaxTimelineFileBytes = 16u << 20;

// A document that names another match would be filed under the wrong name;
// one without metadata says nothing either way and is taken.
bool about_match(const bj::value& document, std::string_view match_id) {
  const bj::value* metadata = riot::member(document, "metadata");
  if (!metadata) return true;
  const bj::value* id = riot::member(metadata, "matchId");
  return id && id->is_string() && id->get_string() == match_id;
}

// A stored timeline is never fetched again: only a finished game's is kept,
// and only one that names at least one player (a lone game-end marker is no
// game's timeline).
bool worth_keeping(const KillTimeline& timeline) {
  return timeline.ended && std::ranges::any_of(timeline.puuids, [](const std::string& p) { return !p.empty(); });
}

}  // namespace

std::filesystem::path kill_timeline_path(const std::filesystem::path& matches_dir, std::string_view match_id) {
  return matches_dir / "timelines" / (std::string(match_id) + ".json");
}

Task<Result<KillTimeline>> load_kill_timeline(std::shared_ptr<MatchData> data, std::string platform,
                                              std::string match_id) {
  if (auto ok = validate_id(match_id); !ok) co_return fail(ok.error());
  const std::filesystem::path path = kill_timeline_path(data->matches_dir(), match_id);
  auto read = [path]() -> std::optional<KillTimeline> {
    auto text = fs::read_regular_file(path, kMaxTimelineFileBytes);
    if (!text) return std::nullopt;
    return decode_kill_timeline(*text);
  };
  auto stored = co_await data->runtime().run_blocking(std::move(read));
  if (stored && stored->v >= kill_timeline_version) co_return std::move(*stored);

  auto route = platform_region(platform);
  if (!route) co_return fail("Unknown platform");
  auto reader = [match_id](const bj::value& document) -> Result<KillTimeline> {
    if (!about_match(document, match_id)) return fail("Could not read timeline data");
    auto timeline = parse_timeline_kills(document);
    if (!timeline) return fail("Could not read timeline data");
    return std::move(*timeline);
  };
  std::string riot_path = "/lol/match/v5/matches/" + match_id + "/timeline";
  std::string riot_route(*route);
  std::optional<Clock::duration> no_window;
  auto timeline = co_await proxied_riot_request(data->cache(), std::move(riot_route), std::move(riot_path), no_window,
                                                std::move(reader));
  if (!timeline) co_return timeline;

  // A game still running has more kills to come: only a finished one is kept.
  if (worth_keeping(*timeline)) {
    auto write = [path, text = encode_kill_timeline(*timeline)] {
      std::error_code ec;
      std::filesystem::create_directories(path.parent_path(), ec);
      // Whole or not at all: concurrent writers of one game never mix.
      return fs::write_file_via_temp(path, text).has_value();
    };
    co_await data->runtime().run_blocking(std::move(write));
  }
  co_return timeline;
}

}  // namespace tarnwick
