import { describe, expect, it } from 'vitest';

import type { ActiveGame, LivePlayer, LiveStats, Report, ReportCard } from '../../api/types';
import { BUILD_STATIC } from '../../test/build_fixture';
import { ACTIVE_GAME_RETRY_MS, find_active_game, live_rows, my_row, team_order, tips_inputs } from './live_game';
import { baseline, change, format_stat, live_values, read_tracked, write_tracked } from './tracker';

const player = (riotId: string, championKey: string, teamId: number, extra: Partial<LivePlayer> = {}): LivePlayer => ({
  riotId,
  championKey,
  teamId,
  level: 6,
  kills: 2,
  deaths: 1,
  assists: 3,
  cs: 60,
  wardScore: 5,
  items: [1056, 0, 0, 0, 0, 0, 3340],
  position: 'MIDDLE',
  ...extra,
});
const stats = (players: LivePlayer[], extra: Partial<LiveStats> = {}): LiveStats => ({
  gameTime: 600,
  gameMode: 'CLASSIC',
  myRiotId: 'ann#euw',
  myGold: 1234,
  myKeystone: 8112,
  players,
  ...extra,
});
const participant = (puuid: string, riotId: string, teamId: number, championId: number) => ({
  puuid,
  riotId,
  teamId,
  championId,
  spells: [4, 14],
  keystone: 8010,
  subStyle: 8200,
});

describe('the live rows', () => {
  const live = stats([player('Ann#EUW', 'Ahri', 200), player('Zed Main#KR1', 'zed', 100), player('Bot', 'Nobody', 100)]);

  it('merges the spectator view with live data whatever the case of the Riot ID', () => {
    const game: ActiveGame = { queueId: 420, gameStart: 0, bans: [], participants: [participant('me', 'ANN#euw', 200, 103), participant('z', 'Zed#KR1', 100, 238)] };
    const rows = live_rows(BUILD_STATIC, game, live);
    expect(rows.map((row) => [row.championId, row.live?.championKey ?? null])).toEqual([
      [103, 'Ahri'],
      [238, null],
    ]);
    expect(my_row(rows, 'me', live)?.riotId).toBe('ANN#euw');
    expect(team_order(my_row(rows, 'me', live))).toEqual([200, 100]);
  });

  it('without a spectator view takes the live players, champions matched by key, and finds the player by Riot ID', () => {
    const rows = live_rows(BUILD_STATIC, null, live);
    expect(rows.map((row) => row.championId)).toEqual([103, 238, 0]);
    const me = my_row(rows, 'me', live);
    expect(me?.riotId).toBe('Ann#EUW');
    expect(team_order(null)).toEqual([100, 200]);

    const inputs = tips_inputs(rows, me!, live, undefined);
    expect(inputs).toMatchObject({ championId: 103, myLane: 'mid', enemies: [238], keystone: 8112, buildItems: [] });
    expect(inputs.live?.gold).toBe(1234);
    expect(inputs.live?.enemies.map((enemy) => enemy.championId)).toEqual([238]);
  });
});

describe('the active game', () => {
  it('asks eight times ten seconds apart while the spectator has no game, then stops without a word', async () => {
    const waits: number[] = [];
    let asked = 0;
    const outcome = await find_active_game(
      () => {
        asked++;
        return Promise.reject('NOT_FOUND');
      },
      (ms) => {
        waits.push(ms);
        return Promise.resolve(true);
      },
    );
    expect(asked).toBe(8);
    expect(waits).toEqual(Array(7).fill(ACTIVE_GAME_RETRY_MS));
    expect(outcome).toEqual({ notFound: true });
  });

  it('stops at another error, and when the screen is left', async () => {
    let asked = 0;
    const failing = () => (++asked === 1 ? Promise.reject('NOT_FOUND') : Promise.reject('Service unavailable'));
    expect(await find_active_game(failing, () => Promise.resolve(true))).toEqual({ error: 'Service unavailable' });
    expect(await find_active_game(() => Promise.reject('NOT_FOUND'), () => Promise.resolve(false))).toBeNull();
  });
});

describe('the stat tracker', () => {
  it.each([
    ['before minute one the per-minute values are none', 59, 4, { csMin: null, visionMin: null, kda: 5, kp: 1.25 }],
    ['from minute one they count', 600, 0, { csMin: 6, visionMin: 0.5, kda: 5, kp: null }],
  ])('%s', (_, gameTime, teamKills, values) => {
    expect(live_values(player('a', 'Ahri', 100), gameTime, teamKills)).toEqual(values);
  });

  it.each([
    ['csMin', 6.04, '6.0'],
    ['visionMin', 0.5, '0.50'],
    ['kda', 3, '3.00'],
    ['kp', 0.555, '56%'],
    ['csMin', null, '–'],
  ] as const)('shows %s %s as "%s"', (key, value, text) => {
    expect(format_stat(key, value)).toBe(text);
  });

  it.each([
    [6.72, 6, '+12%', 'teal'],
    [5.1, 6, '-15%', 'coral'],
    [6.01, 6, '0%', 'muted'],
    [3, 0, '–', 'muted'],
    [null, 6, '–', 'muted'],
  ])('writes %s against %s as %s', (now, base, text, tone) => {
    expect(change(now, base)).toEqual({ text, tone });
  });

  const card = (championId: number, role: string, games: number, csMin: number, kda = 3): ReportCard => ({
    championId,
    role,
    stats: { games, wins: 1, winRate: 0.5, kda, dmgMin: 500, visionMin: 1, csMin, goldMin: 400, kp: 0.5, killsPerGame: 5 },
    bench: { tier: 'GOLD', winRate: 0.5, kda: 2.5, games: 1000 },
    trend: null,
    vexa: null,
    vexaGames: 0,
  });
  const report = (cards: ReportCard[]): Report => ({ updatedAt: 0, tier: 'GOLD', patch: '15.1', rankedGamesScanned: 40, cards, notes: [], vexa: null, vexaGames: 0 });

  it('compares with the card of this position, else the most played card, else the position average', () => {
    const cards = [card(103, 'TOP', 5, 6), card(103, 'MIDDLE', 8, 7), card(103, 'BOTTOM', 12, 8), card(99, 'UTILITY', 10, 1), card(86, 'UTILITY', 30, 2)];
    expect(baseline(report(cards), 103, 'Ahri', 'MIDDLE')).toMatchObject({ label: 'Ahri mid', games: 8, rank: 2.5 });
    expect(baseline(report(cards), 103, 'Ahri', 'JUNGLE')).toMatchObject({ label: 'Ahri bot', games: 12 });
    const average = baseline(report(cards), 145, "Kai'Sa", 'UTILITY');
    expect(average).toMatchObject({ label: 'your support average', games: 40, rank: null });
    expect(average?.values.csMin).toBeCloseTo(1.75);
    expect(baseline(report(cards), 145, "Kai'Sa", '')).toBeNull();
  });

  it('keeps only known statistics, in table order, per player', () => {
    window.localStorage.setItem('tarnwick.liveTracker.me', JSON.stringify(['kp', 'gold', 'csMin']));
    expect(read_tracked('me')).toEqual(['csMin', 'kp']);
    window.localStorage.setItem('tarnwick.liveTracker.me', '{oops');
    expect(read_tracked('me')).toEqual([]);
    write_tracked('other', ['kda', 'visionMin']);
    expect(window.localStorage.getItem('tarnwick.liveTracker.other')).toBe('["visionMin","kda"]');
  });
});
