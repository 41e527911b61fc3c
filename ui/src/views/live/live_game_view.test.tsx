import { configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { LivePlayer, LiveStats, Report } from '../../api/types';
import { DEFAULT_CLIENT_STATUS } from '../../frame/tabs';
import { BUILD_STATIC, build } from '../../test/build_fixture';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import LiveGameView from './live_game_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const player = (riotId: string, championKey: string, teamId: number, cs: number): LivePlayer => ({
  riotId,
  championKey,
  teamId,
  level: 7,
  kills: 3,
  deaths: 1,
  assists: 2,
  cs,
  wardScore: 6,
  items: [6655, 0, 0, 0, 0, 0, 3340],
  position: teamId === 100 ? 'MIDDLE' : '',
});

const REPORT: Report = {
  updatedAt: 0,
  tier: 'GOLD',
  patch: '15.1',
  rankedGamesScanned: 30,
  cards: [
    {
      championId: 103,
      role: 'MIDDLE',
      stats: { games: 12, wins: 7, winRate: 0.58, kda: 4, dmgMin: 600, visionMin: 0.8, csMin: 7, goldMin: 400, kp: 0.5, killsPerGame: 6 },
      bench: { tier: 'GOLD', winRate: 0.5, kda: 2.5, games: 900 },
      trend: null,
      vexa: null,
      vexaGames: 0,
    },
  ],
  notes: [],
  vexa: null,
  vexaGames: 0,
};

describe('the Live Game view', { timeout: 60_000 }, () => {
  it('says when no game runs', async () => {
    const ipc = await back_end.start();
    render_in_frame(<LiveGameView />, test_frame({ staticData: BUILD_STATIC, client: { ...DEFAULT_CLIENT_STATUS, connected: true, phase: 'Lobby' } }));
    expect(screen.getByText('No game in progress. This screen opens by itself when your game starts loading.')).toBeTruthy();
    expect(ipc.calls).toEqual([]);
  });

  it('builds the rows from live data while the spectator has no game, with tracker, tips and build', async () => {
    window.localStorage.setItem('tarnwick.liveTracker.me', JSON.stringify(['kda', 'csMin']));
    const live: LiveStats = {
      gameTime: 45,
      gameMode: 'CLASSIC',
      myRiotId: 'me#euw',
      myGold: 3000,
      myKeystone: 8112,
      players: [player('Me#EUW', 'Ahri', 100, 5), player('Zed#KR1', 'Zed', 200, 8)],
    };
    const ipc = await back_end.start({
      get_active_game: () => {
        throw 'NOT_FOUND';
      },
      get_live_stats: () => live,
      get_performance_state: () => ({ running: false, done: 0, total: 0, report: REPORT, error: null, puuid: 'me', label: '', busyOther: false }),
      get_lane_meta: () => [],
      get_matchup_tips: () => ({ class: 'ap', classReason: '', tips: [{ itemId: 3089, reason: 'More power', enemies: [238] }] }),
      get_build: (args) => build({ position: String(args.position) }),
      lookup_player: () => ({ puuid: 'z', gameName: 'Zed', tagLine: 'KR1' }),
      get_ranks: () => [],
    });
    const fake = ipc;
    render_in_frame(<LiveGameView />, test_frame({ staticData: BUILD_STATIC, client: { ...DEFAULT_CLIENT_STATUS, connected: true, phase: 'InProgress' } }));

    const mine = (await screen.findByText('Your team')).closest('table') as HTMLElement;
    expect(within(mine).getByText('Me#EUW')).toBeTruthy();
    expect(within(mine).getByText('3/1/2')).toBeTruthy();
    expect(within(screen.getByText('Enemy team').closest('table') as HTMLElement).getByRole('button', { name: 'Zed#KR1' })).toBeTruthy();
    expect(screen.getByText('0:45')).toBeTruthy();

    // Before minute one CS/min has no value; KDA 5.00 against 4.00 and op.gg's 2.50.
    const tracker = screen.getByText('Stat tracker').closest('section') as HTMLElement;
    await within(tracker).findByText('vs. Gold');
    const row = (label: string) => Array.from(within(tracker).getByText(label).closest('tr')?.children ?? []).map((cell) => cell.textContent);
    expect(row('CS/min')).toEqual(['CS/min', '–', '7.0 –', '–']);
    expect(row('KDA')).toEqual(['KDA', '5.00', '4.00 +25%', '2.50 +100%']);
    expect(tracker.textContent).toContain('vs. you: Ahri mid, 12 ranked games · vs. Gold: op.gg average (KDA only — op.gg has no other per-rank stats).');

    await screen.findByText("Rabadon's Deathcap · 3600 gold");
    expect(fake.calls.find((call) => call.command === 'get_matchup_tips')?.args).toMatchObject({ championId: 103, enemies: [238], keystone: 8112 });
    await waitFor(() => expect(fake.calls.find((call) => call.command === 'get_build')?.args).toEqual({ championId: 103, position: 'mid', mode: 'ranked' }));
  });

  it('chooses tracked stats from a menu that Escape closes; in ARAM without comparisons; a spectator failure shows once', async () => {
    await back_end.start({
      get_active_game: () => {
        throw 'Service unavailable';
      },
      get_live_stats: () => ({ gameTime: 30, gameMode: 'ARAM', myRiotId: 'Me#EUW', myGold: 500, myKeystone: 0, players: [player('Me#EUW', 'Ahri', 100, 1)] }),
      get_performance_state: () => {
        throw 'Set your Riot ID in Settings first.';
      },
      get_lane_meta: () => [],
      get_build: () => build(),
    });
    render_in_frame(<LiveGameView />, test_frame({ staticData: BUILD_STATIC, client: { ...DEFAULT_CLIENT_STATUS, connected: true, phase: 'GameStart' } }));
    await screen.findByText('Service unavailable');
    const tracker = (await screen.findByText('Stat tracker')).closest('section') as HTMLElement;
    await within(tracker).findByText("Comparisons use your ranked Summoner's Rift games, so they're hidden in this mode.");
    expect(within(tracker).getByText('Choose stats to follow live. Your choice is saved for next game.')).toBeTruthy();

    const menu = within(tracker).getByRole('button', { name: 'Choose stats ▾' });
    fireEvent.click(menu);
    const kda = within(tracker).getByRole('checkbox', { name: 'KDA' });
    expect(document.activeElement).toBe(within(tracker).getByRole('checkbox', { name: 'CS/min' }));
    fireEvent.click(kda);
    expect(window.localStorage.getItem('tarnwick.liveTracker.me')).toBe('["kda"]');
    fireEvent.keyDown(kda, { key: 'Escape' });
    expect(within(tracker).queryByRole('checkbox', { name: 'KDA' })).toBeNull();
    expect(document.activeElement).toBe(within(tracker).getByRole('button', { name: 'Tracking 1 ▾' }));
    expect(within(tracker).getByText('5.00')).toBeTruthy();

    fireEvent.click(screen.getByRole('checkbox', { name: 'Faster live stats (every 5s instead of 15s)' }));
    expect(window.localStorage.getItem('tarnwick.liveStats')).toBe('0');
    expect(screen.getAllByRole('alert')).toHaveLength(1);
  });
});
