import { describe, expect, it } from 'vitest';

import { match } from '../../test/match_fixture';
import { before_of, merge_page, record_of } from './history';

describe('history pages', () => {
  const a = match('A', 300, { win: true });
  const b = match('B', 200, { win: false });
  const c = match('C', 100, { win: true });

  it('appends only games not listed yet, in place, and takes paging from the answer', () => {
    const first = merge_page(null, { matches: [a, b], nextStart: 20, done: false }, false);
    const next = merge_page(first, { matches: [b, c], nextStart: 40, done: true }, true);
    expect(next.matches.map((m) => m.id)).toEqual(['A', 'B', 'C']);
    expect(next).toMatchObject({ nextStart: 40, done: true });
    // A replacing load starts over.
    expect(merge_page(next, { matches: [c], nextStart: 20, done: false }, false).matches).toEqual([c]);
  });

  it('asks the next page before the oldest loaded game', () => {
    expect(before_of([b, a, c])).toBe(100);
    expect(before_of([])).toBeNull();
  });

  it('counts wins and losses of the viewed player without remakes or games without them', () => {
    const games = [a, b, c, match('R', 50, { win: true }, { remake: true }), match('X', 40, null)];
    expect(record_of(games, 'me')).toEqual({ wins: 2, losses: 1 });
  });
});
