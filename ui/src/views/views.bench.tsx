// Drawing a long history with a scoreboard open, laying out a damage side of
// ten champions, and the game-time views below: `npx vitest bench --run`.
import { cleanup, render } from '@testing-library/react';
import { bench, describe } from 'vitest';

import type { DamageRow, DamageSide, TeamMember, TierListAnswer } from '../api/types';
import { FrameContext } from '../frame/frame_context';
import { BUILD_STATIC } from '../test/build_fixture';
import { TEST_STATIC, test_frame } from '../test/frame_fixture';
import { Teams } from './champselect/teams';
import { match } from '../test/match_fixture';
import { side_groups, share_segments } from './game/damage';
import { MatchRow } from './profile/match_row';
import { FIRST_SORT, sort_rows, tier_rows } from './tierlist/tier_rows';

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
