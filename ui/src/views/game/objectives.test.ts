import { describe, expect, it } from 'vitest';

import type { TeamObjectives } from '../../api/types';
import { match } from '../../test/match_fixture';
import { shown_objectives } from './objectives';

const team = (teamId: number, extra: Partial<TeamObjectives> = {}): TeamObjectives => ({
  teamId,
  win: teamId === 100,
  towers: 5,
  inhibitors: 1,
  dragons: 0,
  barons: 1,
  heralds: 0,
  grubs: 3,
  atakhan: 0,
  ...extra,
});

describe('objectives', () => {
  const game = match('EUW1_1', 0, { win: true }, { teams: [team(100), team(200, { towers: 2, barons: 0 })] });

  it('shows dragons at 0/0 but not atakhan, and elder only once the damage answer has some', () => {
    const keys = (elder: number[] | null) => shown_objectives(game, 100, elder).map((o) => o.key);
    expect(keys(null)).toEqual(['towers', 'inhibitors', 'dragons', 'barons', 'heralds', 'grubs']);
    expect(keys([0, 0])).not.toContain('elder');
    expect(shown_objectives(game, 200, [1, 0]).find((o) => o.key === 'elder')).toMatchObject({ mine: 0, theirs: 1 });
  });

  it('puts the player’s team first', () => {
    expect(shown_objectives(game, 200, null)[0]).toMatchObject({ key: 'towers', mine: 2, theirs: 5 });
  });

  it('shows only towers and inhibitors in ARAM games', () => {
    for (const queueId of [450, 720, 2400]) {
      expect(shown_objectives({ ...game, queueId }, 100, [1, 1]).map((o) => o.key)).toEqual(['towers', 'inhibitors']);
    }
  });
});
