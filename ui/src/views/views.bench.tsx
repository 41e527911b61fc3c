// Drawing a long history with a scoreboard open, laying out a damage side of
// ten champions, and the game-time views below: `npx vitest bench --run`.
import { cleanup, render } from '@testing-library/react';
import { bench, describe } from 'vitest';

import type { DamageRow, DamageSide, LivePlayer, LiveStats, Report, TeamMember, TierListAnswer } from '../api/types';
import { FrameContext } from '../frame/frame_context';
import { BUILD_STATIC } from '../test/build_fixture';
import { TEST_STATIC, test_frame } from '../test/frame_fixture';
import { Teams } from './champselect/teams';
import { match } from '../test/match_fixture';
import { side_groups, share_segments } from './game/damage';
import { MatchRow } from './profile/match_row';
import { FIRST_SORT, sort_rows, tier_rows } from './tierlist/tier_rows';
import { tips_key } from '../shared/build/matchup_tips';
import { live_rows, my_row, team_kills, team_order, tips_inputs } from './live/live_game';
import { LiveTeam } from './live/live_teams';
import { baseline, live_values } from './live/tracker';
import { LineChart } from '../shared/charts/line_chart';
import { progress_rows } from '../test/perf_fixture';
import { filter_rows, game_tip, patch_markers, x_labels } from './performance/progress/progress';
import { StatCharts, VexaTrend } from './performance/progress/progress_charts';

const games = Array.from({ length: 100 }, (_, i) => match(`EUW1_${i}`, 1_700_000_000_000 - i * 3_600_000, { win: i % 2 === 0 }));
const player = { puuid: 'me', platform: 'euw1', label: 'Me#EUW' };

const row = (championId: number, i: number): DamageRow => ({
  kind: ['ability', 'attack', 'item', 'burn', 'unnamed'][i % 5],
  slot: 'Q',
  name: `Source ${i}`,
  icon: `/i/${i}.png`,
  championId,
  physical: 100 * i,
  magic: 50 * i,
  trueDmg: i,
  total: 151 * i,
});
const side: DamageSide = {
  total: 500_000,
  fights: 12,
  totals: [],
  groups: Array.from({ length: 10 }, (_, c) => ({
    championId: c + 1,
    total: 50_000,
    rows: Array.from({ length: 24 }, (_, i) => row(c + 1, i)),
  })),
  structures: [row(0, 3), row(0, 4)],
};

describe('views', () => {
  bench('draw a 100-game history with one scoreboard open', () => {
    render(
      <FrameContext.Provider value={test_frame()}>
        {games.map((game, index) => (
          <MatchRow key={game.id} sd={TEST_STATIC} match={game} player={player} open={index === 0} onToggle={() => {}} />
        ))}
      </FrameContext.Provider>,
    );
    cleanup();
  });

  bench('group a 10-champion damage side', () => {
    side_groups(side);
    share_segments(side);
  });
});

// The game-time views: sorting a full tier list, and drawing champion select
// with both teams.
const tier_list: TierListAnswer = {
  patch: '15.1',
  updatedAt: 0,
  champions: Array.from({ length: 170 }, (_, i) => ({
    champion: `Champion ${i}`,
    tier: 'ABCDS'[i % 5],
    tierNum: (i * 7) % 5,
    winRate: 0.45 + ((i * 13) % 100) / 1000,
    pickRate: ((i * 17) % 100) / 1000,
    banRate: ((i * 19) % 100) / 1000,
  })),
};
const team_member = (cellId: number, championId: number, isMe = false): TeamMember => ({
  cellId,
  championId,
  hovering: false,
  position: 'middle',
  puuid: `p${cellId}`,
  name: '',
  isMe,
});

describe('game-time views', () => {
  bench('sort a 170-row tier list by tier', () => {
    sort_rows(tier_rows(BUILD_STATIC, tier_list, null, false), FIRST_SORT);
  });

  bench('draw champion select with both teams', () => {
    render(
      <FrameContext.Provider value={test_frame({ staticData: BUILD_STATIC })}>
        <Teams
          sd={BUILD_STATIC}
          myTeam={[team_member(0, 103, true), team_member(1, 238), team_member(2, 86), team_member(3, 99), team_member(4, 145)]}
          theirTeam={[team_member(5, 238), team_member(6, 86), team_member(7, 99), team_member(8, 145), team_member(9, 103)]}
          bans={[266, 62, 1, 2, 3, 4]}
          platform="euw1"
        />
      </FrameContext.Provider>,
    );
    cleanup();
  });
});

// One live-stats answer of a ten-player game turned into the rows, the
// tracker's values and baseline, the tips question and both team tables.
const live_player = (n: number): LivePlayer => ({
  riotId: `Player ${n}`,
  championKey: ['Ahri', 'Zed', 'Garen', 'Lux', 'Kaisa'][n % 5],
  teamId: n < 5 ? 100 : 200,
  level: 11,
  kills: n,
  deaths: 3,
  assists: 2 * n,
  cs: 120 + n,
  wardScore: 14,
  items: [6655, 3089, 3020, 0, 0, 1052, 3340],
  position: ['TOP', 'JUNGLE', 'MIDDLE', 'BOTTOM', 'UTILITY'][n % 5],
});
const live_stats: LiveStats = {
  gameTime: 1234.5,
  gameMode: 'CLASSIC',
  myRiotId: 'player 2',
  myGold: 1800,
  myKeystone: 8112,
  players: Array.from({ length: 10 }, (_, n) => live_player(n)),
};
const live_report: Report = {
  updatedAt: 0,
  tier: 'GOLD',
  patch: '15.1',
  rankedGamesScanned: 100,
  cards: Array.from({ length: 20 }, (_, n) => ({
    championId: [103, 238, 86, 99, 145][n % 5],
    role: ['TOP', 'JUNGLE', 'MIDDLE', 'BOTTOM', 'UTILITY'][n % 5],
    stats: { games: 5 + n, wins: 3, winRate: 0.5, kda: 3, dmgMin: 500, visionMin: 1, csMin: 7, goldMin: 400, kp: 0.5, killsPerGame: 5 },
    bench: null,
    trend: null,
    vexa: null,
    vexaGames: 0,
  })),
  notes: [],
  vexa: null,
  vexaGames: 0,
};

describe('live game', () => {
  bench('one live-stats update of a 10-player game with tracker and tips', () => {
    const rows = live_rows(BUILD_STATIC, null, live_stats);
    const me = my_row(rows, '', live_stats);
    if (!me?.live) throw new Error('the player is not found');
    const [mine, theirs] = team_order(me);
    live_values(me.live, live_stats.gameTime, team_kills(rows, me.teamId));
    baseline(live_report, me.championId, 'Ahri', me.live.position);
    tips_key(tips_inputs(rows, me, live_stats, undefined));
    render(
      <FrameContext.Provider value={test_frame({ staticData: BUILD_STATIC })}>
        {[mine, theirs].map((teamId) => (
          <LiveTeam key={teamId} sd={BUILD_STATIC} rows={rows.filter((row) => row.teamId === teamId)} mine={teamId === mine} me={me} platform="euw1" fast onOpen={() => {}} />
        ))}
      </FrameContext.Provider>,
    );
    cleanup();
  });
});

// The Progress sub-tab over 1,000 loaded games (all shown): the VEXA trend
// and the six statistic charts with their rolling averages; and one chart
// of 500 points on its own.
const many_rows = progress_rows(1_000, (i) => ({ patch: `15.${Math.floor(i / 100)}` }));
const long_line = Array.from({ length: 500 }, (_, i) => 50 + 30 * Math.sin(i / 20));

describe('performance', () => {
  bench('draw Progress for 1,000 games: seven charts with rolling averages', () => {
    const filtered = filter_rows(many_rows, '', 0);
    const input = {
      filtered,
      shown: filtered,
      tips: filtered.map((row) => game_tip(row, TEST_STATIC)),
      markers: patch_markers(filtered),
      xLabels: x_labels(filtered),
    };
    render(
      <>
        <VexaTrend input={input} />
        <StatCharts input={input} />
      </>,
    );
    cleanup();
  });

  bench('draw a 500-point line chart', () => {
    render(
      <LineChart
        title="500 points"
        series={[
          { label: 'This game', values: long_line, colour: '#58D6D0', width: 0, dots: true, opacity: 0.45 },
          { label: 'Average', values: long_line, colour: '#58D6D0' },
        ]}
        tips={long_line.map((_, i) => `Game ${i}`)}
      />,
    );
    cleanup();
  });
});
