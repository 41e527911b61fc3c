import { configure, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import { BUILD_STATIC } from '../../test/build_fixture';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import { MatchupTipsPanel } from './matchup_tips_panel';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const row = (champion: string, position: string) => ({ position, champion, tier: 1, rank: 1, winRate: 0.5, pickRate: 0.1, banRate: 0, roleRate: 0.9 });

const panel = (enemies: number[], extra = {}) => (
  <MatchupTipsPanel
    sd={BUILD_STATIC}
    championId={103}
    myLane="mid"
    enemies={enemies}
    laneOpponent={null}
    keystone={8112}
    buildItems={[6655, 3089, 6655]}
    live={null}
    waitingText="Waiting for picks."
    {...extra}
  />
);

describe('the matchup-tips panel', { timeout: 30_000 }, () => {
  it('asks once per question, without an opponent when two enemies fit the lane, and names the class', async () => {
    const ipc = await back_end.start({
      get_lane_meta: () => [row('Zed', 'mid'), row('Lux', 'mid'), row('Garen', 'top')],
      get_matchup_tips: () => ({
        class: 'ap',
        classReason: 'keystone 8112',
        tips: [{ itemId: 3089, reason: 'More power', enemies: [238] }],
      }),
    });
    const { rerender } = render(panel([238, 99, 86]));
    await screen.findByText('Updated for enemy team');
    expect(screen.getByText('Your build: AP (Electrocute)')).toBeTruthy();
    expect(screen.getByText("Rabadon's Deathcap · 3600 gold")).toBeTruthy();
    expect(ipc.calls.find((call) => call.command === 'get_matchup_tips')?.args).toMatchObject({ laneOpponent: null, keystone: 8112 });

    rerender(panel([86, 238, 99]));
    rerender(panel([86, 238]));
    await screen.findByText('Updated for Zed + enemy team');
    expect(ipc.count('get_matchup_tips')).toBe(2);
  });

  it('shows the build so far in live mode with what is bought and what gold buys', async () => {
    const ipc = await back_end.start({
      get_lane_meta: () => [],
      get_matchup_tips: () => ({ class: 'ap', classReason: '', tips: [{ itemId: 6655, reason: 'Burst', enemies: [] }] }),
    });
    render(panel([238], { live: { myItems: [3089, 0], gold: 3000.7, enemies: [{ championId: 238, items: [0], kills: 0, deaths: 0, assists: 0, level: 3 }] } }));
    await screen.findByText('Updated for enemy team (live)');
    expect(screen.getByText('3000 gold')).toBeTruthy();
    expect(screen.getByText(/You can buy this now/)).toBeTruthy();
    const bought = screen.getByText('Your build so far').parentElement!.querySelectorAll('.bought');
    expect(bought).toHaveLength(1);
    await waitFor(() =>
      expect(ipc.calls.find((call) => call.command === 'get_matchup_tips')?.args).toMatchObject({
        buildItems: [6655, 3089, 6655],
        live: { myItems: [3089], enemies: [{ championId: 238, items: [] }] },
      }),
    );
  });

  it('without enemies waits and asks nothing', () => {
    render(panel([]));
    expect(screen.getByText('Waiting for picks.')).toBeTruthy();
  });
});
