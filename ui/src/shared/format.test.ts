import { describe, expect, it } from 'vitest';

import {
  compact_number,
  format_tier,
  format_version,
  game_duration,
  kda_ratio,
  percent,
  time_ago,
  win_rate,
} from './format';
import { opgg_mode, position_label, position_lane, queue_name } from './tables';

describe('formatters', () => {
  it.each([
    ['1.7.0', 'V1.7'],
    ['1.7.2', 'V1.7.2'],
    [' 2.10.0 ', 'V2.10'],
    ['1.7.00', 'V1.7.00'],
    ['1.7', '1.7'],
    ['1.7.0-beta', '1.7.0-beta'],
    ['v1.7.0', 'v1.7.0'],
  ])('format_version(%j) is %j', (text, shown) => expect(format_version(text)).toBe(shown));

  it.each([
    [999, '999'],
    [1_000, '1K'],
    [1_499, '1K'],
    [1_500, '2K'],
    [1_000_000, '1.0M'],
    [2_345_678, '2.3M'],
    [10_000_000, '10M'],
    [12_600_000, '13M'],
    [999_499, '999K'],
    [999_500, '1.0M'],
    [9_940_000, '9.9M'],
    [9_960_000, '10M'],
  ])('compact_number(%d) is %j', (n, shown) => expect(compact_number(n)).toBe(shown));

  const now = 1_700_000_000_000;
  it.each([
    [30, '1m ago'],
    [-120, '1m ago'],
    [150, '3m ago'],
    [3_570, '1h ago'],
    [3_599, '1h ago'],
    [3_600, '1h ago'],
    [5 * 3_600 + 1_700, '5h ago'],
    [23.6 * 3_600, '1d ago'],
    [86_400, '1d ago'],
    [29 * 86_400, '29d ago'],
  ])('time_ago of %d seconds ago is %j', (seconds, shown) =>
    expect(time_ago(now - seconds * 1000, now)).toBe(shown),
  );

  it('time_ago shows the local date from 30 days', () => {
    const then = now - 30 * 86_400_000;
    expect(time_ago(then, now)).toBe(new Date(then).toLocaleDateString());
  });

  it.each([
    [65, '1:05'],
    [0, '0:00'],
    [600, '10:00'],
    [1_839, '30:39'],
  ])('game_duration(%d) is %j', (seconds, shown) => expect(game_duration(seconds)).toBe(shown));

  it.each([
    [3, 0, 5, 'Perfect'],
    [0, 0, 0, 'Perfect'],
    [3, 2, 5, '4.00'],
    [1, 3, 1, '0.67'],
  ])('kda_ratio(%d/%d/%d) is %j', (k, d, a, shown) => expect(kda_ratio(k, d, a)).toBe(shown));

  it.each([
    [0, 0, 0],
    [1, 2, 33],
    [2, 1, 67],
    [5, 0, 100],
  ])('win_rate(%d, %d) is %d', (wins, losses, rate) => expect(win_rate(wins, losses)).toBe(rate));

  it.each([
    ['GOLD', 'II', 'Gold II'],
    ['platinum', 'IV', 'Platinum IV'],
    ['MASTER', 'I', 'Master'],
    ['GRANDMASTER', 'I', 'Grandmaster'],
    ['CHALLENGER', 'I', 'Challenger'],
  ])('format_tier(%j, %j) is %j', (tier, division, shown) => expect(format_tier(tier, division)).toBe(shown));

  it.each([
    [null, '–'],
    [undefined, '–'],
    [Number.NaN, '–'],
    [0, '0.0%'],
    [0.5123, '51.2%'],
    [1, '100.0%'],
  ])('percent(%j) is %j', (x, shown) => expect(percent(x)).toBe(shown));
});

describe('shared tables', () => {
  it.each([
    [420, 'Ranked Solo/Duo'],
    [1900, 'URF'],
    [2400, 'ARAM: Mayhem'],
    [0, 'Custom'],
    [1234, 'Queue 1234'],
  ])('queue_name(%d) is %j', (id, name) => expect(queue_name(id)).toBe(name));

  it.each([
    ['MIDDLE', 'Mid', 'mid'],
    ['bottom', 'Bot', 'adc'],
    ['UTILITY', 'Support', 'support'],
    ['', '', null],
    ['Invalid', '', null],
  ])('position %j is labelled %j and asks op.gg for %j', (position, label, lane) => {
    expect(position_label(position)).toBe(label);
    expect(position_lane(position)).toBe(lane);
  });

  it.each([
    ['KIWI', 450, 'aram'],
    ['CLASSIC', 2400, 'aram'],
    ['arurf', 900, 'urf'],
    ['NEXUSBLITZ', 1300, 'nexus_blitz'],
    ['CLASSIC', 440, 'flex'],
    ['CLASSIC', 420, 'ranked'],
    ['', 0, 'ranked'],
  ])('game mode %j in queue %d builds for %j', (mode, queue, opgg) => expect(opgg_mode(mode, queue)).toBe(opgg));
});
