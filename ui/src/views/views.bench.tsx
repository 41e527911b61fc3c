// Drawing a long history with a scoreboard open, and laying out a damage
// side of ten champions: `npx vitest bench --run`.
import { cleanup, render } from '@testing-library/react';
import { bench, describe } from 'vitest';

import type { DamageRow, DamageSide } from '../api/types';
import { FrameContext } from '../frame/frame_context';
import { TEST_STATIC, test_frame } from '../test/frame_fixture';
import { match } from '../test/match_fixture';
import { side_groups, share_segments } from './game/damage';
import { MatchRow } from './profile/match_row';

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
