import { describe, expect, it } from 'vitest';

import type { PatchChanges, TierListAnswer } from '../../api/types';
import { BUILD_STATIC } from '../../test/build_fixture';
import { FIRST_SORT, change_counts, next_sort, sort_rows, tier_rows } from './tier_rows';

const entry = (champion: string, tierNum: number, winRate: number, pickRate = 0.05) => ({
  champion,
  tier: 'A',
  tierNum,
  winRate,
  pickRate,
  banRate: 0.01,
});
const LIST: TierListAnswer = {
  patch: '15.1',
  updatedAt: 0,
  champions: [entry('Zed', 2, 0.5, 0.2), entry('kai sa', 1, 0.49), entry('Ahri', 1, 0.52, 0.1), entry('Nobody', 3, 0.6)],
};
const CHANGES: PatchChanges = {
  patch: '15.1',
  pending: false,
  notesUrl: null,
  champions: [
    { name: 'KaiSa', label: 'buff' },
    { name: 'Zed', label: 'nerf' },
    { name: 'Lux', label: 'adjusted' },
    { name: 'Garen', label: 'nerf' },
  ],
};
const names = (rows: { champion: string }[]) => rows.map((row) => row.champion);

describe('the tier list rows', () => {
  it('joins names across spellings and finds static champions by the same key', () => {
    const rows = tier_rows(BUILD_STATIC, LIST, CHANGES, false);
    expect(rows.map((row) => [row.champion, row.championId, row.label])).toEqual([
      ['Zed', 238, 'nerf'],
      ['kai sa', 145, 'buff'],
      ['Ahri', 103, null],
      ['Nobody', null, null],
    ]);
    expect(names(tier_rows(BUILD_STATIC, LIST, CHANGES, true))).toEqual(['Zed', 'kai sa']);
    expect(change_counts(CHANGES)).toEqual({ buff: 1, nerf: 2, adjusted: 1 });
  });

  it.each([
    [FIRST_SORT, ['Ahri', 'kai sa', 'Zed', 'Nobody']],
    [{ column: 'tier', descending: true }, ['Nobody', 'Zed', 'kai sa', 'Ahri']],
    [{ column: 'champion', descending: false }, ['Ahri', 'kai sa', 'Nobody', 'Zed']],
    [{ column: 'pickRate', descending: true }, ['Zed', 'Ahri', 'Nobody', 'kai sa']],
    [{ column: 'winRate', descending: false }, ['kai sa', 'Zed', 'Ahri', 'Nobody']],
  ] as const)('sorts by %o', (sort, order) => {
    expect(names(sort_rows(tier_rows(BUILD_STATIC, LIST, null, false), sort))).toEqual(order);
  });

  it('flips the active column; a new one starts ascending for names and tiers, descending for rates', () => {
    expect(next_sort(FIRST_SORT, 'tier')).toEqual({ column: 'tier', descending: true });
    expect(next_sort(FIRST_SORT, 'champion')).toEqual({ column: 'champion', descending: false });
    expect(next_sort(FIRST_SORT, 'banRate')).toEqual({ column: 'banRate', descending: true });
  });
});
