import { describe, expect, it } from 'vitest';

import type { ProgressRow, RankSnapshot } from '../../../api/types';
import { TEST_STATIC } from '../../../test/frame_fixture';
import { STAT_CHARTS, area_summary, champion_choices, game_tip, patch_markers, range_average, stat_head } from './progress';
import { queue_snapshots, rank_marks, rank_position, rank_step, rank_ticks, tick_label } from './rank';

const snap = (tier: string, division: string, lp: number, recordedAt = 0, queue = 'RANKED_SOLO_5x5'): RankSnapshot => ({
  queue,
  tier,
  division,
  lp,
  wins: 10,
  losses: 8,
  recordedAt,
});

describe('rank positions and steps', () => {
  it.each([
    { tier: 'IRON', division: 'IV', lp: 0, position: 0, step: 0 },
    { tier: 'GOLD', division: 'II', lp: 40, position: 1440, step: 14 },
    { tier: 'DIAMOND', division: 'I', lp: 150, position: 2800, step: 27 }, // lp counts up to 100
    { tier: 'MASTER', division: 'I', lp: 120, position: 2920, step: 28 },
    { tier: 'GRANDMASTER', division: 'I', lp: 500, position: 3300, step: 29 },
    { tier: 'CHALLENGER', division: 'I', lp: 900, position: 3700, step: 30 },
    { tier: 'WOOD', division: 'V', lp: 30, position: 30, step: 0 }, // unknown counts as 0
  ])('$tier $division $lp LP', ({ tier, division, lp, position, step }) => {
    expect(rank_position(snap(tier, division, lp))).toBe(position);
    expect(rank_step(snap(tier, division, lp))).toBe(step);
  });

  it('marks only a change of division, in recording order', () => {
    const day = 86_400_000;
    // Listed out of order: the line and the marks follow recordedAt.
    const ordered = queue_snapshots(
      [
        snap('SILVER', 'I', 80, 3 * day),
        snap('GOLD', 'IV', 10, 1 * day),
        snap('GOLD', 'IV', 60, 2 * day), // same division: no mark
        snap('DIAMOND', 'I', 90, 4 * day, 'RANKED_FLEX_SR'),
      ],
      'RANKED_SOLO_5x5',
    );
    expect(ordered.map((s) => s.lp)).toEqual([10, 60, 80]);
    const marks = rank_marks(ordered);
    expect(marks).toHaveLength(1);
    expect(marks[0]).toMatchObject({ index: 2, up: false, colour: '#FF9A76', y: 1180 });
    expect(marks[0].label).toMatch(/^Demoted to Silver I · /);

    const promoted = rank_marks([snap('DIAMOND', 'I', 100, 0), snap('MASTER', 'I', 0, day)]);
    expect(promoted).toHaveLength(1);
    expect(promoted[0]).toMatchObject({ up: true, colour: '#58D6D0' });
    expect(promoted[0].label).toMatch(/^Promoted to Master · /);
  });

  it('ticks every division near the line, thinned to about five, with Master when reached', () => {
    expect(tick_label('GOLD', 'II')).toBe('Gol II');
    // GOLD IV 1200 .. GOLD II 1440: from 1100 to 1490.
    expect(rank_ticks(1200, 1440).map((t) => t.label)).toEqual(['Sil I', 'Gol IV', 'Gol III', 'Gol II']);
    // 2700 .. 2900: from 2600 on, with Master.
    expect(rank_ticks(2700, 2900)).toEqual([
      { value: 2600, label: 'Dia II' },
      { value: 2700, label: 'Dia I' },
      { value: 2800, label: 'Master' },
    ]);
    // 12 divisions from 0 to 1150: every third is drawn, from the first.
    const thinned = rank_ticks(100, 1100);
    expect(thinned.map((t) => t.value)).toEqual([0, 300, 600, 900]);
  });
});

const row = (i: number, over: Partial<ProgressRow> = {}): ProgressRow => ({
  id: `EUW1_${i}`,
  created: Date.UTC(2025, 0, 1) + i * 86_400_000,
  patch: '14.22',
  queueId: 420,
  championId: 1,
  role: 'MIDDLE',
  win: i % 2 === 0,
  csMin: 7,
  visionMin: 1,
  dmgMin: 600,
  deaths: 4,
  kp: 0.5,
  vexa: { overall: 50, areas: [50, 50, 50, 50, 50, 50, 50, 50] },
  ...over,
});

describe('progress figures', () => {
  it('words the change of the newest games against the oldest', () => {
    const kp = STAT_CHARTS.find((c) => c.label === 'Kill participation')!;
    const values = Array.from({ length: 20 }, (_, i) => (i < 10 ? 45 : 52));
    expect(stat_head(kp, values)).toEqual({ mean: '49%', change: '+7 pts vs. 20 games ago', tone: 'teal' });

    const cs = STAT_CHARTS.find((c) => c.label === 'CS/min')!;
    const falling = Array.from({ length: 20 }, (_, i) => (i < 10 ? 8 : 7.04));
    expect(stat_head(cs, falling).change).toBe('−12% vs. 20 games ago');
    expect(stat_head(cs, falling).tone).toBe('coral');

    const deaths = STAT_CHARTS.find((c) => c.label === 'Deaths')!;
    const fewer = Array.from({ length: 10 }, (_, i) => (i < 5 ? 6 : 3));
    expect(stat_head(deaths, fewer)).toMatchObject({ change: '−50% vs. 10 games ago', tone: 'teal' });
    expect(stat_head(deaths, Array(10).fill(0)).change).toBe('no change'); // old 0: no percent
  });

  it('starts the range average at its first game when earlier games fill the window', () => {
    const values = Array.from({ length: 30 }, (_, i) => i);
    const shown = range_average(values, 20);
    expect(shown).toHaveLength(20);
    expect(shown[0]).toBe(5.5); // 1..10
    expect(range_average(values.slice(0, 15), 15)[8]).toBeNull();
  });

  it('finds the biggest gain and drop by area, earlier area winning ties', () => {
    const rows = Array.from({ length: 20 }, (_, i) =>
      row(i, { vexa: { overall: 50, areas: i < 10 ? [50, 50, 50, 50, 50, 50, 50, 50] : [50, 44, 56, 50, 56, 50, 50, 50] } }),
    );
    expect(area_summary(rows)).toBe(
      'Biggest improvement: Vision (+6) · Biggest drop: Farming (−6) · newest 10 vs. oldest 10 games in range',
    );
    expect(area_summary(rows.map((r) => ({ ...r, vexa: { overall: 50, areas: Array(8).fill(50) } })))).toBe(
      'No area improved · no area dropped · newest 10 vs. oldest 10 games in range',
    );
    expect(area_summary(rows.slice(0, 9))).toBeNull();
  });

  it('writes hover texts, patch markers and the champion list', () => {
    expect(game_tip(row(0, { role: 'UTILITY', win: false }), TEST_STATIC)).toMatch(/^Jan 1 · Annie Support · Loss · 14\.22$/);
    expect(game_tip(row(0, { championId: 999, role: '', patch: '' }), TEST_STATIC)).toMatch(/^Jan 1 · Champion · Win$/);
    const rows = [row(0), row(1, { patch: '' }), row(2, { patch: '14.23' }), row(3, { patch: '14.23' }), row(4, { patch: '14.24' })];
    expect(patch_markers(rows)).toEqual([{ index: 4, label: 'Patch 14.24 (from 14.23)' }]);
    const mixed = [row(0, { championId: 2 }), row(1), row(2), row(3, { championId: 2, role: 'TOP' })];
    expect(champion_choices(mixed, '', TEST_STATIC).map((c) => c.label)).toEqual(['Olaf (2)', 'Annie (2)']);
    expect(champion_choices(mixed, 'TOP', TEST_STATIC).map((c) => c.label)).toEqual(['Olaf (1)']);
  });
});
