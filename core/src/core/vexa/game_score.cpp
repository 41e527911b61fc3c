/*
 * Scores one game's vexa for a player against the lane opponent or the whole enemy team, and
 * optionally against the player's own other games. score_game_vexa finds the player, rejects
 * remakes and the arena queue, and chooses whom to compare with. It feeds the per-metric means
 * from mean_over_opponents into score_vexa_areas, which turns each metric into an area score and
 * adds the consistency and composure areas. vexa_from_areas then rounds the area means into the
 * result. The same path, with mean_over_baseline over one of three tiers of the player's other
 * games, gives selfVexa.
 */
#include "core/vexa/game_score.hpp"
#include "core/vexa/score_list.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnwick {
namespace {

// Per-row means; equal values give exactly that value (see mean_of), so a
// player level with five equal enemies scores exactly 50.
struct MeanAccumulator {
  // For each metric row the struct keeps a running sum, the first value, whether every value so
  // far equals that first value, and how many values were added.
  std::array<double, metric_count> sum{};
  std::array<double, metric_count> first{};
  std::array<bool, metric_count> all_equal{};
  std::array<std::size_t, metric_count> count{};
  void add(const MetricValues& values) {
    for (std::size_t row = 0; row < metric_count; ++row) {
      // A row without a value for this participant is skipped, so each row's mean covers only
      // those who have a value.
      if (!values[row]) continue;
      const double v = *values[row];
      if (count[row] == 0) first[row] = v, all_equal[row] = true;
      else if (v != first[row]) all_equal[row] = false;
      sum[row] += v;
      ++count[row];
    }
  }
  Benchmark means() const {
    Benchmark out;
    for (std::size_t row = 0; row < metric_count; ++row) {
      // A row with no values stays empty in the benchmark, and score_vexa_areas then leaves that
      // metric out.
      if (count[row] == 0) continue;
      // Returning first when all values are equal avoids sum/count rounding. Five values of 0.1
      // summed and divided by 5 need not give exactly 0.1 back.
      out[row] = all_equal[row] ? first[row] : sum[row] / static_cast<double>(count[row]);
    }
    return out;
  }
};

const Participant* find_player(const MatchSummary& match, std::string_view puuid) {
  for (const auto& p : match.participants)
    if (p.puuid == puuid) return &p;
  return nullptr;
}

// Queues without fixed lanes: always compared against the whole enemy team.
bool is_laneless_queue(std::int64_t queue) { return queue == 450 || queue == 720 || queue == 2400; }

constexpr std::int64_t arena_queue = 1700;

GameVexa unscored(const char* note) {
  GameVexa out;
  out.note = note;
  return out;
}

}  // namespace

Benchmark mean_over_opponents(const MatchSummary& match, const Participant& player,
                              std::span<const Participant* const> compared) {
  // The context names the player in both participant slots. Each compared participant's values are
  // taken in that same context.
  const LaneGame context{&match, &player, &player};
  MeanAccumulator acc;
  for (const Participant* q : compared) acc.add(metric_values(context, *q));
  return acc.means();
}

Benchmark mean_over_baseline(std::span<const LaneGame> baseline) {
  MeanAccumulator acc;
  // Each baseline game is measured for its own player in its own context.
  for (const LaneGame& g : baseline) acc.add(metric_values(g, *g.player));
  return acc.means();
}

AreaMeans score_vexa_areas(const LaneGame& context, const Benchmark& benchmark, double feeding_rate) {
  std::array<ScoreList, area_count> areas;
  const MetricValues own = metric_values(context, *context.player);
  for (std::size_t row = 0; row < metric_count; ++row) {
    // A metric counts only when both the player's value and the benchmark exist. Its score goes to
    // the area that metric_table assigns to the row.
    if (own[row] && benchmark[row])
      areas[metric_table[row].area].add(index_score(*own[row], *benchmark[row], metric_table[row].higher_is_better));
  }

  // Consistency is the weakest headline metric: one bad figure spoils it.
  // (Headline metrics always have an own value, so every one with a
  // benchmark takes part.)
  std::optional<double> weakest;
  for (std::size_t row : headline_rows) {
    if (!own[row] || !benchmark[row]) continue;
    // Consistency treats every headline row as higher-is-better, unlike the area scores above,
    // which follow metric_table.
    const double score = index_score(*own[row], *benchmark[row], true);
    weakest = weakest ? std::fmin(*weakest, score) : score;
  }
  if (weakest) areas[area::consistency].add(*weakest);

  // A feeding player scores 50 * rate; one who does not feeds scores 50 when
  // nobody compared feeds and 100 once 5 % or more do.
  const double a = feeding_rate;
  // Examples: a non-feeding player with a rate of 0 gets 50, a rate of 0.02 gives 50 +
  // 50*0.02/0.05 = 70, and a rate of 0.2 gives 100. A feeding player with a rate of 0.2 gets 50 +
  // 50*(0.2-1)/1 = 10.
  const double s = is_feeding(*context.match, *context.player) ? 50.0 + 50.0 * (a - 1.0) / std::max(a, 1.0)
                                                               : 50.0 + 50.0 * a / std::max(a, 0.05);
  areas[area::composure].add(std::clamp(s, 0.0, 100.0));

  AreaMeans out;
  for (std::size_t i = 0; i < area_count; ++i) out[i] = areas[i].mean();
  return out;
}

double round_score(double value) { return std::round(value); }

Vexa vexa_from_areas(const AreaMeans& means, std::uint64_t games) {
  Vexa out;
  out.areas.reserve(area_count);
  double total = 0;
  for (std::size_t i = 0; i < area_count; ++i) {
    // An area without a score counts as 50 instead of being left out of the overall.
    const double score = means[i] ? round_score(*means[i]) : 50.0;
    out.areas.push_back(Area{std::string(area_table[i].key), std::string(area_table[i].name), score});
    total += score;
  }
  // The overall is one eighth of the total of the already rounded area scores, rounded again.
  out.overall = round_score(total * 0.125);
  out.games = games;
  return out;
}

GameVexa score_game_vexa(const MatchSummary& match, std::string_view puuid,
                         std::span<const MatchSummary> other_matches) {
  std::vector<const MatchSummary*> others;
  others.reserve(other_matches.size());
  for (const MatchSummary& m : other_matches) others.push_back(&m);
  return score_game_vexa(match, puuid, std::span<const MatchSummary* const>(others));
}

GameVexa score_game_vexa(const MatchSummary& match, std::string_view puuid,
                         std::span<const MatchSummary* const> other_matches) {
  const Participant* player = find_player(match, puuid);
  // The checks run in this order, so a game without the player reports that first, even if it is a
  // remake.
  if (!player) return unscored("This player isn't in this game.");
  if (match.remake) return unscored("Remake: no VEXA.");
  if (match.queueId == arena_queue) return unscored("Arena has no lanes or 5v5 teams: no VEXA.");

  std::vector<const Participant*> enemies;
  const Participant* lane_opponent = nullptr;
  std::size_t same_position = 0;
  for (const auto& q : match.participants) {
    if (q.teamId == player->teamId) continue;
    enemies.push_back(&q);
    // An enemy in the player's position is taken as the lane opponent. The last such enemy wins,
    // and same_position counts them all.
    if (q.position == player->position) {
      ++same_position;
      lane_opponent = &q;
    }
  }

  GameVexa out;
  std::vector<const Participant*> compared;
  // Lane mode needs exactly one enemy in the same position. Zero or several such enemies, an empty
  // position, or a laneless queue all compare against the whole enemy team.
  if (!is_laneless_queue(match.queueId) && !player->position.empty() && same_position == 1) {
    compared.push_back(lane_opponent);
    out.versus = "lane";
    out.opponentChampion = lane_opponent->championId;
  } else {
    compared = std::move(enemies);
    out.versus = "team";
  }
  // A game with no enemy records leaves nobody to compare with.
  if (compared.empty()) return unscored("No opponents found in this game.");

  std::size_t feeding = 0;
  for (const Participant* q : compared) feeding += is_feeding(match, *q) ? 1 : 0;
  // compared is not empty here, so the division is defined. Example: one feeder among five enemies
  // gives 0.2.
  const double feeding_rate = static_cast<double>(feeding) / static_cast<double>(compared.size());
  // compared.front() is the lane opponent in lane mode and the first enemy in team mode.
  const LaneGame context{&match, player, compared.front()};
  // The single-game score always reports one game.
  out.vexa = vexa_from_areas(score_vexa_areas(context, mean_over_opponents(match, *player, compared), feeding_rate), 1);

  // The self baseline: the player's other games of the same kind (full or
  // not), on this champion if there are enough, else in this role, else all.
  std::vector<LaneGame> by_champion, by_role, all;
  for (const MatchSummary* other_match : other_matches) {
    const MatchSummary& other = *other_match;
    // A baseline game must share this game's full flag. The game itself, remakes and arena games
    // are excluded.
    if (other.id == match.id || other.remake || other.full != match.full || other.queueId == arena_queue) continue;
    const Participant* self = find_player(other, puuid);
    if (!self) continue;
    const LaneGame candidate{&other, self, self};
    all.push_back(candidate);
    if (self->championId == player->championId) by_champion.push_back(candidate);
    // An empty own position never fills the role tier, so such games can only fall into the
    // champion or overall tier.
    if (!player->position.empty() && self->position == player->position) by_role.push_back(candidate);
  }
  const std::vector<LaneGame>* baseline = nullptr;
  // Tiers are tried in the order champion, role, overall, and each needs at least three games.
  // With fewer than three games in all, selfVexa and selfBaseline stay empty.
  if (by_champion.size() >= 3) {
    baseline = &by_champion;
    out.selfBaseline = "champion";
  } else if (by_role.size() >= 3) {
    baseline = &by_role;
    out.selfBaseline = "role";
  } else if (all.size() >= 3) {
    baseline = &all;
    out.selfBaseline = "overall";
  }
  if (baseline) {
    const std::size_t n = baseline->size();
    std::size_t self_feeding = 0;
    for (const LaneGame& g : *baseline) self_feeding += is_feeding(*g.match, *g.player) ? 1 : 0;
    const double self_rate = static_cast<double>(self_feeding) / static_cast<double>(n);
    // The player is paired with themself, matching how the baseline values were measured.
    const LaneGame self_context{&match, player, player};
    // The reported game count is the size of the chosen tier; 12 games on the same champion report
    // 12.
    out.selfVexa = vexa_from_areas(score_vexa_areas(self_context, mean_over_baseline(*baseline), self_rate), n);
    out.selfGames = n;
  }
  return out;
}

}  // namespace tarnwick
