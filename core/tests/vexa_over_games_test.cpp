#include "core/vexa/index_over_games.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics_builders.hpp"
#include "core/vexa/lane_games.hpp"
#include "core/vexa/tilt.hpp"

namespace tarnwick::vexa_over_games_test {

using namespace tarnwick::test;

namespace {

std::vector<const LaneGame*> all_of(const std::vector<LaneGame>& lanes) {
  std::vector<const LaneGame*> out;
  for (const auto& g : lanes) out.push_back(&g);
  return out;
}

Vexa over_all(const std::vector<MatchSummary>& matches) {
  const auto lanes = pair_lane_opponents(matches, "me");
  return score_vexa_over_games(all_of(lanes), lanes);
}

// One lane game per result. The player's early takedowns and solo kills set
// the form of each game against an opponent who has 1 of each:
// 0 -> percentile 0, 1 -> 50, 2 -> 100 on rows 11 and 12. Every other row is
// even (50), so a game score is (5 * 50 + aggression) / 6 with aggression =
// (row 11 + row 12 + 50) / 3.
struct Form {
  std::int64_t early, solo;
};
constexpr Form bad{0, 0};    // aggression 50/3, game score 400/9 = 44.4
constexpr Form par{1, 1};    // game score 50
constexpr Form good{2, 2};   // aggression 250/3, game score 500/9 = 55.6
constexpr Form meh{1, 0};    // aggression 100/3, game score 425/9
constexpr Form fine{1, 2};   // aggression 200/3, game score 475/9

constexpr std::int64_t duel_ms = 1'800'000;  // the builder's 30-minute games

// Game i gets `after_win` form when game i-1 was won, else `after_loss`.
std::vector<MatchSummary> tilt_history(const std::vector<bool>& won, Form after_win, Form after_loss,
                                       std::vector<std::int64_t> gaps = {}) {
  std::vector<MatchSummary> out;
  std::int64_t created = 1'700'000'000'000;
  for (std::size_t i = 0; i < won.size(); ++i) {
    if (i > 0) created += duel_ms + (i < gaps.size() ? gaps[i] : 600'000);
    MatchSummary m = duel("EUW1_" + std::to_string(i), created);
    const Form f = i == 0 ? par : (won[i - 1] ? after_win : after_loss);
    me(m).earlyTakedowns = f.early;
    me(m).soloKills = f.solo;
    me(m).win = won[i];
    who(m, "opp").earlyTakedowns = 1;
    who(m, "opp").soloKills = 1;
    out.push_back(std::move(m));
  }
  return out;
}

// W L W L ... over 12 games: games 1, 3, .. 11 follow a win (6), games 2, 4,
// .. 10 follow a loss (5).
std::vector<bool> alternating(std::size_t n) {
  std::vector<bool> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(i % 2 == 0);
  return out;
}

}  // namespace

TEST(LaneGames, KeepsFullGamesWithExactlyOneLaneOpponentOldestFirst) {
  std::vector<MatchSummary> ms;
  ms.push_back(duel("ok1", 200));
  ms.push_back(duel("notfull", 10));
  ms.back().full = false;
  ms.push_back(duel("remake", 10));
  ms.back().remake = true;
  ms.push_back(game("empty", 10, {}));
  ms.push_back(duel("noplayer", 10));
  me(ms.back()).puuid = "someone";
  ms.push_back(duel("nopos", 10, ""));
  ms.push_back(duel("noopp", 10));
  who(ms.back(), "opp").position = "TOP";
  ms.push_back(duel("twoopp", 10));
  ms.back().participants.push_back(person("opp2", 200, "MIDDLE"));
  ms.push_back(duel("allysame", 50));
  ms.back().participants.push_back(person("ally", 100, "MIDDLE"));
  ms.push_back(duel("ok0", 100));
  ms.push_back(duel("ok2", 200));  // same time as ok1: stays after it

  const auto lanes = pair_lane_opponents(ms, "me");
  std::vector<std::string> ids;
  for (const auto& g : lanes) {
    ids.push_back(g.match->id);
    EXPECT_EQ(g.player->puuid, "me");
    EXPECT_EQ(g.opponent->puuid, "opp");
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"allysame", "ok0", "ok1", "ok2"}));
}

TEST(VexaOverGames, PercentilesCountTiesHalf) {
  const std::vector<double> sorted = {1, 2, 2, 3};
  struct Case { double value; bool higher; double score; };
  for (const Case c : {Case{2, true, 50}, Case{0, true, 0}, Case{5, true, 100}, Case{2.5, true, 75},
                       Case{1, true, 12.5}, Case{1, false, 87.5}, Case{3, false, 12.5}})
    EXPECT_DOUBLE_EQ(percentile_score(sorted, c.value, c.higher), c.score) << c.value;
  EXPECT_DOUBLE_EQ(percentile_score({}, 7, false), 50);
}

TEST(VexaOverGames, PercentilesMatchPlainCountingOnEverySize) {
  // The search behind the percentiles against a plain count, on lists of
  // every length up to 40 with runs of equal values.
  for (std::size_t size = 1; size <= 40; ++size) {
    std::vector<double> sorted;
    for (std::size_t i = 0; i < size; ++i) sorted.push_back(static_cast<double>(i / 3));
    for (double value = -1; value <= static_cast<double>(size / 3) + 1; value += 0.5) {
      double below = 0, equal = 0;
      for (double v : sorted) below += v < value, equal += v == value;
      const double expected = (below + 0.5 * equal) / static_cast<double>(size) * 100;
      ASSERT_DOUBLE_EQ(percentile_score(sorted, value, true), expected) << size << " " << value;
    }
  }
}

TEST(VexaOverGames, CoefficientOfVariationGuards) {
  EXPECT_FALSE(coefficient_of_variation(std::vector<double>{}));
  EXPECT_FALSE(coefficient_of_variation(std::vector<double>{4}));
  EXPECT_FALSE(coefficient_of_variation(std::vector<double>{0, 0, 0}));
  EXPECT_FALSE(coefficient_of_variation(std::vector<double>{-1, 1}));  // mean 0
  EXPECT_DOUBLE_EQ(*coefficient_of_variation(std::vector<double>{5, 5}), 0);
  // mean 2, sample variance ((1 - 2)^2 + (3 - 2)^2) / 1 = 2
  EXPECT_DOUBLE_EQ(*coefficient_of_variation(std::vector<double>{1, 3}), std::sqrt(2.0) / 2);
  EXPECT_DOUBLE_EQ(*coefficient_of_variation(std::vector<double>{-1, -3}), std::sqrt(2.0) / 2);
}

TEST(VexaOverGames, RowPercentilesAgainstAllOpponentValues) {
  std::vector<MatchSummary> even, ahead;
  for (int i = 0; i < 3; ++i) {
    even.push_back(duel("E" + std::to_string(i), i));
    ahead.push_back(duel("A" + std::to_string(i), i));
    me(ahead.back()).soloKills = 2;     // above every opponent value: 100
    me(ahead.back()).timeDead = 120;    // lower is better, above all: 0
  }
  const Vexa v = over_all(even);
  for (const Area& a : v.areas) EXPECT_EQ(a.score, 50) << a.key;
  EXPECT_EQ(v.overall, 50);
  EXPECT_EQ(v.games, 3u);
  EXPECT_EQ(v.tiltNote, tilt_note_not_enough);
  EXPECT_FALSE(v.tilt);

  const Vexa w = over_all(ahead);
  EXPECT_EQ(w.areas[area::aggression].score, 67);  // (50 + 100 + 50) / 3
  EXPECT_EQ(w.areas[area::survival].score, 33);    // (50 + 0 + 50) / 3
}

TEST(VexaOverGames, ConsistencyComparesSteadiness) {
  // The opponent's damage swings (10000, 20000, 10000, 20000) while mine
  // stays: 100 on damage, 50 on the other three headlines -> 62.5 -> 63.
  std::vector<MatchSummary> steady;
  for (int i = 0; i < 4; ++i) {
    steady.push_back(duel("S" + std::to_string(i), i));
    who(steady.back(), "opp").damage = i % 2 ? 20000 : 10000;
  }
  EXPECT_EQ(over_all(steady).areas[area::consistency].score, 63);

  // Vision of 0 in every game has no coefficient of variation: that headline
  // gives no score (a score of 100 would lift the area to 63).
  std::vector<MatchSummary> blind;
  for (int i = 0; i < 3; ++i) {
    blind.push_back(duel("B" + std::to_string(i), i));
    me(blind.back()).vision = 0;
    who(blind.back(), "opp").vision = 20 * (i + 1);
  }
  EXPECT_EQ(over_all(blind).areas[area::consistency].score, 50);
}

TEST(VexaOverGames, FeedingRatesInComposure) {
  // The opponent feeds in two of four games (8 deaths, no takedowns): the
  // feeding score is 50 + 50 * (0.5 - 0) / 0.5 = 100. Rows 20 and 21: the
  // opponent's values are (0.25, 0.25, x, x) and (2250, 2250, y, y) against
  // my x and y: 75 each. Composure (75 + 75 + 100) / 3 = 83.3 -> 83.
  std::vector<MatchSummary> ms;
  for (int i = 0; i < 4; ++i) {
    ms.push_back(duel("F" + std::to_string(i), i));
    if (i < 2) {
      Participant& o = who(ms.back(), "opp");
      o.deaths = 8, o.kills = 0, o.assists = 0;
    }
  }
  EXPECT_EQ(over_all(ms).areas[area::composure].score, 83);
}

TEST(VexaOverGames, TiltBandsAndTexts) {
  struct Case { double drop; const char* text; double score; };
  const Case cases[] = {
      {-30, "Losses noticeably affect your next game.", 0},
      {-15.0001, "Losses noticeably affect your next game.", 39.9996},
      {-15, "A small dip after losses.", 40},
      {-10, "A small dip after losses.", 60},
      {-8.0001, "A small dip after losses.", 67.9996},
      {-8, "You hold steady well.", 68},
      {0, "You hold steady well.", 100},
      {12, "You hold steady well.", 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tilt_text(c.drop), c.text) << c.drop;
    EXPECT_NEAR(tilt_score(c.drop), c.score, 1e-9) << c.drop;
  }
}

TEST(VexaOverGames, TiltFromGamesAfterWinsAndLosses) {
  struct Case { const char* what; Form after_win, after_loss; double drop; const char* text; };
  const Case cases[] = {
      // (400/9 - 500/9) / (500/9) = -20 %
      {"big drop", good, bad, -20.0, "Losses noticeably affect your next game."},
      // (425/9 - 475/9) / (475/9) = -10.53 %
      {"small dip", fine, meh, -50.0 / 475 * 100, "A small dip after losses."},
      {"steady", par, par, 0.0, "You hold steady well."},
      // (500/9 - 400/9) / (400/9) = +25 %
      {"better after losses", bad, good, 25.0, "You hold steady well."},
  };
  for (const Case& c : cases) {
    const Vexa v = over_all(tilt_history(alternating(12), c.after_win, c.after_loss));
    ASSERT_TRUE(v.tilt) << c.what;
    EXPECT_FALSE(v.tiltNote) << c.what;
    EXPECT_NEAR(v.tilt->dropPct, c.drop, 1e-9) << c.what;
    EXPECT_EQ(v.tilt->afterLossGames, 5u) << c.what;
    EXPECT_EQ(v.tilt->afterWinGames, 6u) << c.what;
    EXPECT_EQ(v.tilt->text, c.text) << c.what;
  }
  // Steady play: the tilt score of 100 joins composure: (50 + 50 + 50 + 100) / 4 = 62.5 -> 63.
  EXPECT_EQ(over_all(tilt_history(alternating(12), par, par)).areas[area::composure].score, 63);
}

TEST(VexaOverGames, TiltNeedsFiveGamesEachSide) {
  // 25 games, four of the first 24 lost: 4 after losses, 20 after wins.
  std::vector<bool> mostly_won(25, true), mostly_lost(25, false);
  for (std::size_t i : {0u, 5u, 10u, 15u}) mostly_won[i] = false, mostly_lost[i] = true;
  for (const auto& won : {mostly_won, mostly_lost}) {
    const Vexa v = over_all(tilt_history(won, good, bad));
    EXPECT_FALSE(v.tilt);
    EXPECT_EQ(v.tiltNote, tilt_note_not_enough);
    EXPECT_EQ(v.games, 25u);
  }
}

TEST(VexaOverGames, TiltSessionGapBoundary) {
  // Game 2 follows the loss of game 1 and is one of the five after-loss
  // games: a gap of exactly an hour keeps it, one millisecond more drops it
  // and with it the tilt; a negative gap (overlapping records) keeps it.
  struct Case { std::int64_t gap; bool measured; std::uint64_t after_loss; };
  for (const Case c : {Case{3'600'000, true, 5}, Case{3'600'001, false, 0}, Case{-5'000, true, 5}}) {
    const Vexa v = over_all(tilt_history(alternating(12), good, bad, {0, 0, c.gap}));
    EXPECT_EQ(v.tilt.has_value(), c.measured) << c.gap;
    if (v.tilt) {
      EXPECT_EQ(v.tilt->afterLossGames, c.after_loss) << c.gap;
    }
  }
}

TEST(VexaOverGames, ScoredOrderDoesNotMatter) {
  const auto matches = tilt_history(alternating(14), fine, bad);
  const auto lanes = pair_lane_opponents(matches, "me");
  auto scored = all_of(lanes);
  const Vexa oldest_first = score_vexa_over_games(scored, lanes);
  std::reverse(scored.begin(), scored.end());
  const Vexa newest_first = score_vexa_over_games(scored, lanes);
  EXPECT_EQ(oldest_first.overall, newest_first.overall);
  for (std::size_t a = 0; a < area_count; ++a)
    EXPECT_EQ(oldest_first.areas[a].score, newest_first.areas[a].score) << a;
  ASSERT_TRUE(oldest_first.tilt && newest_first.tilt);
  EXPECT_NEAR(oldest_first.tilt->dropPct, newest_first.tilt->dropPct, 1e-9);
  EXPECT_EQ(oldest_first.tilt->afterLossGames, newest_first.tilt->afterLossGames);
}

TEST(VexaOverGames, PreviousGameComesFromTheHistoryNotTheScoredSubset) {
  // Scoring only the games that follow a loss still finds their (unscored)
  // predecessors; with no game after a win the tilt stays unmeasured.
  const auto matches = tilt_history(alternating(12), good, bad);
  const auto lanes = pair_lane_opponents(matches, "me");
  std::vector<const LaneGame*> after_losses;
  for (std::size_t i = 2; i < lanes.size(); i += 2) after_losses.push_back(&lanes[i]);
  const Vexa v = score_vexa_over_games(after_losses, lanes);
  EXPECT_EQ(v.games, 5u);
  EXPECT_EQ(v.tiltNote, tilt_note_not_enough);
}

}  // namespace tarnwick::vexa_over_games_test
