import { describe, expect, it } from 'vitest';

import type { PerformanceState } from '../../api/types';
import { arrow_change, bench_change, card_locked_text, index_locked_text, plain_change, running_line, tilt_line, who_for } from './perf_texts';

const me = who_for(null);
const bob = who_for('Bob#EUW');

describe('performance texts', () => {
  it.each([
    { games: 12, who: me, text: 'Play 3 more ranked games to unlock. Your VEXA needs 15 ranked games with a clear lane opponent (you have 12).' },
    { games: 17, who: me, text: 'Play 1 more ranked games to unlock. Your VEXA needs 15 ranked games with a clear lane opponent (you have 17).' },
    { games: 4, who: bob, text: "Not unlocked yet. Bob's VEXA needs 15 ranked games with a clear lane opponent (they have 4)." },
  ])('the locked index with $games lane games', ({ games, who, text }) => expect(index_locked_text(games, who)).toBe(text));

  it.each([
    { games: 9, who: me, text: 'VEXA: play 1 more ranked games to unlock' },
    { games: 0, who: me, text: 'VEXA: play 10 more ranked games to unlock' },
    { games: 3, who: bob, text: 'VEXA: needs 7 more ranked games to unlock' },
  ])('a locked card with $games index games', ({ games, who, text }) => expect(card_locked_text(games, who)).toBe(text));

  it.each([
    { value: 12.4, plain: '+12%', arrow: '↑12%', tone: 'teal' },
    { value: -11.6, plain: '-12%', arrow: '↓12%', tone: 'coral' },
    { value: 0.3, plain: '0%', arrow: '0%', tone: 'muted' },
    { value: -0.3, plain: '0%', arrow: '0%', tone: 'muted' },
    { value: null, plain: '–', arrow: '–', tone: 'muted' },
    { value: Infinity, plain: '–', arrow: '–', tone: 'muted' },
  ])('change $value', ({ value, plain, arrow, tone }) => {
    expect(plain_change(value)).toEqual({ text: plain, tone });
    expect(arrow_change(value)).toEqual({ text: arrow, tone });
  });

  it('compares with the bench only when it is above 0, and signs the tilt', () => {
    expect(bench_change(0.55, 0.5)).toBeCloseTo(10);
    expect(bench_change(3, 0)).toBeNull();
    expect(tilt_line(-12.6, 'A small dip after losses.')).toBe('After a loss: −13% · A small dip after losses.');
    expect(tilt_line(0, 'You hold steady well.')).toBe('After a loss: +0% · You hold steady well.');
  });

  it('says how far a refresh has come', () => {
    const state = (done: number, total: number) => ({ running: true, done, total }) as PerformanceState;
    expect(running_line(state(0, 0), bob)).toBe('Finding their ranked games…');
    expect(running_line(state(3, 40), me)).toBe('Loading games 3 / 40');
    expect(running_line(state(40, 40), me)).toBe('Loading games 40 / 40 · fetching rank averages…');
  });
});
