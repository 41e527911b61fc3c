/*
 * Builds one player's damage breakdown for a game in a fixed order. The platform is checked first,
 * then the match summary is loaded, and ARAM: Mayhem games stop there with a note. Otherwise the
 * kill timeline, the static data and every participant's champion spells are loaded, and
 * damage_breakdown combines them. Cases that are explained rather than failed come back as a
 * GameDamage that carries only a note, and once the timeline is loaded its elder counts travel
 * with every answer.
 */
#include "games/game_damage.hpp"

#include <exception>
#include <utility>
#include <vector>

#include "channel/error_codes.hpp"
#include "core/damage/breakdown.hpp"
#include "ddragon/static_data_loader.hpp"
#include "games/champion_spells.hpp"
#include "games/game_summary.hpp"
#include "games/kill_timeline_file.hpp"
#include "riot/platform.hpp"
#include "runtime/gather.hpp"
#include "runtime/runtime.hpp"

namespace tarnwick {

namespace {

// Compared with the summary's queueId before the timeline is requested, so this queue costs no
// timeline request.
constexpr std::int64_t kAramMayhemQueue = 2400;

// Elder counts default to zero for notes given before any timeline exists.
GameDamage note_only(std::string note, std::array<std::int64_t, 2> elder = {0, 0}) {
  return GameDamage{std::nullopt, elder, std::move(note)};
}

// The spell data of every champion of the game the static data knows, all
// loaded at once; a champion whose data cannot be had is left out.
Task<ChampionSpellMap> load_game_spells(std::shared_ptr<StaticDataStore> store, MatchSummary summary,
                                        SharedStaticData static_data) {
  // champion_ids and loads grow in step, so the loop below pairs each answer with the champion id
  // at the same index.
  std::vector<std::int64_t> champion_ids;
  std::vector<Task<Result<ChampionSpells>>> loads;
  for (const Participant& p : summary.participants) {
    // Static data keys champions by their numeric id written as text; the entry's id is the Data
    // Dragon key handed to the spell loader, and an id it lacks is skipped without a request.
    auto entry = static_data->champions.find(std::to_string(p.championId));
    if (entry == static_data->champions.end()) continue;
    champion_ids.push_back(p.championId);
    loads.push_back(load_champion_spells(store, entry->second.id));
  }
  // A load that throws becomes a failed result, so only that champion is dropped and the rest of
  // the set survives.
  auto lost = [](std::exception_ptr error) -> Result<ChampionSpells> { return fail(internal_error(std::move(error))); };
  auto answers = co_await gather(std::move(loads), std::move(lost));
  ChampionSpellMap out;
  for (std::size_t i = 0; i < answers.size(); ++i)
    if (answers[i]) out.insert_or_assign(champion_ids[i], std::move(*answers[i]));
  co_return out;
}

}  // namespace

Task<Result<GameDamage>> compute_game_damage(GameSources sources, std::string platform, std::string puuid,
                                             std::string match_id) {
  if (!platform_region(platform)) co_return fail("Unknown platform '" + platform + "'");
  // Arguments of the awaited calls are named values (see runtime/runtime.hpp).
  GameSources game_sources = sources;
  auto summary = co_await load_game_summary(std::move(game_sources), platform, puuid, match_id);
  if (!summary) co_return fail(summary.error());
  if (summary->queueId == kAramMayhemQueue)
    co_return note_only("Riot doesn't publish fight details for ARAM: Mayhem.");

  auto timeline = co_await load_kill_timeline(sources.matches, platform, match_id);
  if (!timeline) {
    if (timeline.error() == error_code::kNotFound) co_return note_only("Riot has no timeline for this game.");
    co_return fail(timeline.error());
  }

  auto static_data = co_await load_static_data(*sources.static_data);
  if (!static_data) co_return fail(static_data.error());
  auto spells = co_await load_game_spells(sources.static_data, *summary, *static_data);

  auto breakdown = damage_breakdown(*timeline, *summary, puuid, spells, **static_data);
  // The player is absent from the timeline, yet the elder counts are still known, so they are kept
  // in the note-only answer.
  if (!breakdown) co_return note_only("This player isn't in the timeline.", timeline->elder);
  co_return GameDamage{std::move(*breakdown), timeline->elder, std::nullopt};
}

}  // namespace tarnwick
