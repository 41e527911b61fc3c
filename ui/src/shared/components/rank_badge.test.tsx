import { configure, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { RankEntry } from '../../api/types';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import { RankBadge, rank_badge_view } from './rank_badge';

const solo: RankEntry = { queue: 'RANKED_SOLO_5x5', tier: 'GOLD', division: 'II', lp: 45, wins: 12, losses: 10 };
const flex: RankEntry = { queue: 'RANKED_FLEX_SR', tier: 'PLATINUM', division: 'IV', lp: 3, wins: 4, losses: 1 };
const apex: RankEntry = { queue: 'RANKED_SOLO_5x5', tier: 'GRANDMASTER', division: 'I', lp: 612, wins: 90, losses: 70 };

describe('rank_badge_view', () => {
  it.each([
    ['solo before flex', [flex, solo], undefined, 'Gold II', 'Solo/Duo: Gold II, 45 LP, 12W 10L'],
    ['flex alone', [flex], undefined, 'Plat IV', 'Flex: Plat IV, 3 LP, 4W 1L'],
    ['apex tier with LP', [apex], undefined, 'GM 612LP', 'Solo/Duo: GM 612LP, 612 LP, 90W 70L'],
    ['with a note', [solo], 'Duo partner', 'Gold II', 'Duo partner. Solo/Duo: Gold II, 45 LP, 12W 10L'],
  ])('%s', (_case, entries, note, text, tooltip) => {
    expect(rank_badge_view(entries, note)).toMatchObject({ text, tooltip });
  });

  it('is null for a player without a ranked solo or flex entry', () => {
    expect(rank_badge_view([{ ...solo, queue: 'CHERRY' }])).toBeNull();
  });
});

// The waiting limit of the other page tests: the one-second default runs out
// on a busy machine before the fake back end has answered.
configure({ asyncUtilTimeout: 10_000 });

describe('RankBadge', { timeout: 30_000 }, () => {
  const back_end = fake_back_end_per_test();

  it('shows … while loading, then the rank, or – when the ranks cannot be had', async () => {
    await back_end.start({
      get_ranks: (args) => {
        if (args.puuid === 'broken') throw 'SERVER_UNREACHABLE';
        return [solo];
      },
    });
    render(<RankBadge platform="na1" puuid="p1" riotId="Ann#NA1" />);
    expect(screen.getByText('…')).toBeTruthy();
    expect((await screen.findByText('Gold II')).title).toBe('Solo/Duo: Gold II, 45 LP, 12W 10L');

    render(<RankBadge platform="na1" puuid="broken" riotId="Bob#NA1" />);
    expect((await screen.findByText('–')).title).toBe('Rank unavailable');
  });
});
