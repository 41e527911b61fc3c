import { afterEach, describe, expect, it } from 'vitest';

import type { CompareSide, CompareStats, PerfPlayer, ProgressRow } from '../../../api/types';
import { area_difference, read_recent, read_riot_id, remember_recent, side_need_text, stat_lines, trend_lines } from './compare';

afterEach(() => window.localStorage.clear());

describe('the Riot ID typed', () => {
  it.each([
    { text: '  Bob#EUW ', ok: true },
    { text: 'B#1', ok: true },
    { text: `${'x'.repeat(32)}#12345678`, ok: true },
    { text: 'Bob', ok: false },
    { text: 'Bob#', ok: false },
    { text: '#EUW', ok: false },
    { text: 'Bob#EU#W', ok: false },
    { text: 'Bob#123456789', ok: false },
    { text: `${'x'.repeat(33)}#EUW`, ok: false },
  ])('$text', ({ text, ok }) => expect(read_riot_id(text) !== null).toBe(ok));
});

describe('recent players', () => {
  const player = (n: number): PerfPlayer => ({ platform: 'euw1', puuid: `p${n}`, label: `P${n}#EUW` });

  it('keeps eight, newest first; choosing a listed one moves it first', () => {
    let list: PerfPlayer[] = [];
    for (let n = 1; n <= 9; n++) list = remember_recent(list, player(n));
    expect(list.map((p) => p.puuid)).toEqual(['p9', 'p8', 'p7', 'p6', 'p5', 'p4', 'p3', 'p2']);
    list = remember_recent(list, player(5));
    expect(list.map((p) => p.puuid)).toEqual(['p5', 'p9', 'p8', 'p7', 'p6', 'p4', 'p3', 'p2']);
    expect(read_recent()).toEqual(list);
  });

  it('drops entries that cannot start a comparison and repeated players; unreadable text means none', () => {
    window.localStorage.setItem(
      'tarnwick.compare.recent',
      JSON.stringify([player(1), { puuid: 'p2', label: 'P2#EUW' }, { puuid: 3, label: 'x', platform: 'euw1' }, player(1), player(4)]),
    );
    expect(read_recent().map((p) => p.puuid)).toEqual(['p1', 'p4']);
    window.localStorage.setItem('tarnwick.compare.recent', '{not json');
    expect(read_recent()).toEqual([]);
  });
});

const stats = (over: Partial<CompareStats>): CompareStats => ({
  games: 20,
  wins: 10,
  winRate: 0.5,
  csMin: 6.5,
  visionMin: 1,
  dmgMin: 600,
  deaths: 5,
  kp: 0.5,
  ...over,
});

describe('the two sides', () => {
  it('marks the better figure only when the shown figures differ; fewer deaths are better', () => {
    const lines = stat_lines(stats({ csMin: 6.51, deaths: 4 }), stats({ csMin: 6.49, dmgMin: 650 }));
    const by = Object.fromEntries(lines.map((l) => [l.label, l]));
    expect(by['CS/min']).toMatchObject({ mine: '6.5', theirs: '6.5', better: null });
    expect(by['Deaths/game'].better).toBe('mine');
    expect(by['Damage/min'].better).toBe('theirs');
    expect(by['Kill participation']).toMatchObject({ mine: '50%', better: null });
  });

  it('says how many games a side still needs, and writes area differences', () => {
    const side = { games: 12, vexaGames: 12, need: 15 } as CompareSide;
    expect(side_need_text(side, 'You need')).toBe(
      'You need 3 more ranked games with a clear lane opponent for this selection (12 of 15).',
    );
    expect(area_difference(61.4, 55)).toBe('+6');
    expect(area_difference(40, 52)).toBe('−12');
    expect(area_difference(50.2, 50)).toBe('0');
  });

  it('lines both rolling averages up at the newest game', () => {
    const rows = (n: number, role = 'MIDDLE') =>
      Array.from({ length: n }, (_, i) => ({ role, championId: 1, vexa: { overall: 40 + i, areas: [] } }) as unknown as ProgressRow);
    const lines = trend_lines(rows(12), rows(14), '', 0)!;
    expect(lines.length).toBe(14);
    expect(lines.mine.slice(0, 2)).toEqual([null, null]);
    expect(lines.mine.filter((v) => v !== null)).toHaveLength(3);
    expect(lines.tips.at(-1)).toBe('Newest game');
    expect(lines.tips[0]).toBe('13 games ago');
    // One side with a single average draws no chart; the filters apply to both.
    expect(trend_lines(rows(10), rows(14), '', 0)).toBeNull();
    expect(trend_lines(rows(12), rows(14, 'TOP'), 'MIDDLE', 0)).toBeNull();
  });
});
