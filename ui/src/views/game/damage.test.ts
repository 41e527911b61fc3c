import { describe, expect, it } from 'vitest';

import type { DamageRow, DamageSide } from '../../api/types';
import { champion_group, map_group, share_segments, share_text } from './damage';

const row = (name: string, total: number, kind = 'ability', icon = `/i/${name}.png`): DamageRow => ({
  kind,
  slot: 'Q',
  name,
  icon,
  championId: 1,
  physical: total,
  magic: 0,
  trueDmg: 0,
  total,
});

describe('damage layout', () => {
  it('folds unnamed, burn and other sources into one Other row and splits off sources under 2%', () => {
    const group = champion_group(1, 1000, [
      row('Q', 500),
      row('Burn', 30, 'burn'),
      row('Mystery', 5, 'unnamed'),
      row('Passive', 15, 'other'),
      row('Tiny', 19),
      row('Edge', 20),
      row('Plain', 400, 'attack', ''),
    ]);
    expect(group.main.map((r) => r.name)).toEqual(['Q', 'Edge', 'Plain']);
    expect(group.minor.map((r) => r.name)).toEqual(['Tiny']);
    expect(group.other).toMatchObject({ name: 'Other', kind: 'other', total: 50, physical: 50 });
    expect(group.headerIcons.map((r) => r.name)).toEqual(['Q', 'Edge']);
  });

  it('shows a group whose rows are all under 2% as minor sources and the Other row only', () => {
    const group = champion_group(1, 1000, [row('A', 10), row('B', 15), row('Burn', 975, 'burn')]);
    expect(group.main).toEqual([]);
    expect(group.minor).toHaveLength(2);
    expect(group.other?.total).toBe(975);
  });

  it('keeps map rows whole: no Other row, only the minor split', () => {
    const map = map_group([row('Tower', 900, 'other'), row('Minion', 10, 'minion')]);
    expect(map).toMatchObject({ championId: null, total: 910, other: null });
    expect(map?.main.map((r) => r.name)).toEqual(['Tower']);
    expect(map_group([])).toBeNull();
  });

  it('draws an icon under a segment of 6% and more, with fading opacities', () => {
    const groups = [600, 200, 59, 50, 40, 30].map((total, i) => ({ championId: i + 1, total, rows: [] }));
    const side: DamageSide = { total: 1000, fights: 3, totals: [], groups, structures: [row('Tower', 21, 'other')] };
    const segments = share_segments(side);
    expect(segments.map((s) => s.withIcon)).toEqual([true, true, false, false, false, false, false]);
    expect(segments.map((s) => s.opacity)).toEqual([1, 0.78, 0.6, 0.45, 0.33, 0.25, 1]);
    expect(segments.at(-1)).toMatchObject({ championId: null, total: 21 });
  });

  it.each([
    [1, 3, '33%'],
    [0, 0, '–'],
    [5, 0, '–'],
  ])('share_text(%d, %d) is %j', (part, whole, text) => expect(share_text(part, whole)).toBe(text));
});
