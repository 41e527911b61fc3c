import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { Api } from './commands';
import type { MatchSummary } from './types';
import { type FakeIpc, gate, start_fake_ipc } from '../test/fake_ipc';

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

let ipc: FakeIpc;
let api: Api;

// The page cache, match map and static data live for the page's run, so each
// test loads the module afresh.
beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(1_700_000_000_000);
  vi.resetModules();
  api = (await import('./commands')).api;
  ipc = await start_fake_ipc();
});

afterEach(async () => {
  await ipc.close();
  vi.useRealTimers();
});

function advance(ms: number) {
  vi.setSystemTime(Date.now() + ms);
}

function answer(command: string, value: (args: Record<string, unknown>) => unknown) {
  ipc.handlers.set(command, value);
}

describe('page cache lifetimes', () => {
  const cases: [string, string, number, (api: Api) => Promise<unknown>][] = [
    ['profile', 'get_profile', 2 * MINUTE, (a) => a.profile('na1', 'p1')],
    ['lookup', 'lookup_player', 10 * MINUTE, (a) => a.lookup('Ann#EUW', 'euw1')],
    ['searchPlayers', 'search_players', 10 * MINUTE, (a) => a.searchPlayers('Ann', 'na1')],
    ['seenPlayers', 'seen_players', 5 * MINUTE, (a) => a.seenPlayers('na1')],
    ['history', 'get_history', MINUTE, (a) => a.history('na1', 'p1', 0, 10, null, null)],
    ['ranks', 'get_ranks', 10 * MINUTE, (a) => a.ranks('na1', 'p1')],
    ['build', 'get_build', HOUR, (a) => a.build(103, 'mid', 'ranked')],
    ['laneMeta', 'get_lane_meta', 6 * HOUR, (a) => a.laneMeta()],
    ['activeGame', 'get_active_game', MINUTE, (a) => a.activeGame('na1', 'p1')],
    ['gameBench', 'get_game_bench', HOUR, (a) => a.gameBench('na1', 'p1', 103, 'MIDDLE')],
    ['gameDamage', 'get_game_damage', 10 * MINUTE, (a) => a.gameDamage('na1', 'p1', 'NA1_1')],
    ['recommendedPages', 'recommended_pages', 10 * MINUTE, (a) => a.recommendedPages(103, 'MIDDLE', [5008])],
    ['tierlist', 'get_tierlist', MINUTE, (a) => a.tierlist('mid')],
  ];

  it.each(cases)('%s answers from the cache until its lifetime ends', async (_name, command, lifetime, ask) => {
    answer(command, () => ({ n: ipc.count(command) }));
    expect(await ask(api)).toEqual({ n: 1 });
    advance(lifetime - 1);
    expect(await ask(api)).toEqual({ n: 1 });
    advance(1);
    expect(await ask(api)).toEqual({ n: 2 });
    expect(ipc.count(command)).toBe(2);
  });

  it('keys by what differs: the query as typed shares one entry, another platform does not', async () => {
    answer('search_players', () => ({ results: [], ok: true }));
    answer('get_game_bench', () => null);
    await api.searchPlayers('Ann', 'na1');
    await api.searchPlayers('  aNN ', 'na1');
    await api.searchPlayers('Ann', 'euw1');
    expect(ipc.calls.filter((c) => c.command === 'search_players').map((c) => c.args)).toEqual([
      { query: 'Ann', platform: 'na1' },
      { query: 'Ann', platform: 'euw1' },
    ]);
    // The benchmark does not depend on the platform.
    await api.gameBench('na1', 'p1', 103, 'MIDDLE');
    await api.gameBench('euw1', 'p1', 103, 'MIDDLE');
    expect(ipc.count('get_game_bench')).toBe(1);
  });

  it('sweeps entries older than the storing call\'s lifetime once more than 200 are held', async () => {
    answer('lookup_player', () => ({ puuid: 'p-ann', gameName: 'Ann', tagLine: 'EUW' }));
    answer('get_profile', () => ({}));
    await api.lookup('Ann#EUW', 'euw1');
    advance(3 * MINUTE);
    for (let i = 0; i < 199; i += 1) await api.profile('na1', `p${i}`);
    await api.lookup('Ann#EUW', 'euw1');
    expect(ipc.count('lookup_player')).toBe(1);
    await api.profile('na1', 'p-200th'); // 201 entries: the 3-minute-old lookup goes
    await api.lookup('Ann#EUW', 'euw1');
    expect(ipc.count('lookup_player')).toBe(2);
    // 200 round trips to the fake back end: more than the default limit
    // allows on a loaded machine.
  }, 30_000);
});

describe('shared and failed calls', () => {
  it('two views asking at once share one pending call', async () => {
    const held = gate<object>();
    answer('get_profile', () => held.promise);
    const first = api.profile('na1', 'p1');
    const second = api.profile('na1', 'p1');
    await vi.waitFor(() => expect(ipc.count('get_profile')).toBe(1));
    held.open({ puuid: 'p1' });
    expect(await first).toEqual({ puuid: 'p1' });
    expect(await second).toEqual({ puuid: 'p1' });
    expect(ipc.count('get_profile')).toBe(1);
  });

  it('a failure reaches every waiting view and is never answered from the cache', async () => {
    answer('get_profile', () => {
      throw 'SERVER_UNREACHABLE';
    });
    const waiting = [api.profile('na1', 'p1'), api.profile('na1', 'p1')];
    for (const call of waiting) await expect(call).rejects.toBe('SERVER_UNREACHABLE');
    answer('get_profile', () => ({ puuid: 'p1' }));
    expect(await api.profile('na1', 'p1')).toEqual({ puuid: 'p1' });
    expect(ipc.count('get_profile')).toBe(2);
  });

  it('a forced reload is not undone when the call it replaced fails afterwards', async () => {
    const stale = gate<object>();
    answer('get_tierlist', () => stale.promise);
    const first = api.tierlist('mid');
    await vi.waitFor(() => expect(ipc.count('get_tierlist')).toBe(1));
    answer('get_tierlist', () => ({ patch: '15.1' }));
    expect(await api.tierlist('mid', true)).toEqual({ patch: '15.1' });
    stale.fail('SERVER_UNREACHABLE');
    await expect(first).rejects.toBe('SERVER_UNREACHABLE');
    expect(await api.tierlist('mid')).toEqual({ patch: '15.1' });
    expect(ipc.count('get_tierlist')).toBe(2);
  });

  it('static data is asked once for the run, and again after a failure', async () => {
    answer('get_static', () => {
      throw 'Could not reach Data Dragon';
    });
    await expect(api.staticData()).rejects.toBe('Could not reach Data Dragon');
    answer('get_static', () => ({ version: '15.1.1' }));
    const [a, b] = await Promise.all([api.staticData(), api.staticData()]);
    advance(24 * HOUR);
    expect(await api.staticData()).toBe(a);
    expect(b).toBe(a);
    expect(ipc.count('get_static')).toBe(2);
  });
});

describe('clearing the cache', () => {
  beforeEach(() => {
    answer('lookup_player', () => ({ puuid: 'p1', gameName: 'Ann', tagLine: 'EUW' }));
    answer('get_profile', () => ({ puuid: 'p1' }));
    answer('get_ranks', () => []);
    answer('clear_cache', () => null);
    answer('sign_out', () => null);
  });

  async function load_everything() {
    await api.lookup('Ann#EUW', 'na1');
    await api.profile('na1', 'p1');
    await api.ranks('na1', 'p1');
  }

  it('refreshPlayerData reloads player data but keeps Riot-ID lookups', async () => {
    await load_everything();
    await api.refreshPlayerData();
    await load_everything();
    expect(['lookup_player', 'get_profile', 'get_ranks', 'clear_cache'].map((c) => ipc.count(c))).toEqual([
      1, 2, 2, 1,
    ]);
  });

  it('signOut leaves nothing of the previous account in the cache', async () => {
    await load_everything();
    await api.signOut();
    await load_everything();
    expect(['lookup_player', 'get_profile', 'get_ranks', 'sign_out'].map((c) => ipc.count(c))).toEqual([
      2, 2, 2, 1,
    ]);
  });

  it('tierlist and patchChanges with force always ask the back end', async () => {
    answer('get_tierlist', () => ({}));
    answer('get_patch_changes', () => ({}));
    await api.tierlist('top');
    await api.tierlist('top');
    await api.tierlist('top', true);
    await api.patchChanges();
    await api.patchChanges(true);
    expect([ipc.count('get_tierlist'), ipc.count('get_patch_changes')]).toEqual([2, 2]);
  });
});

describe('composed wrappers', () => {
  it.each([
    ['a client-only puuid', '4d6e8a1b-1c2d-4e5f-8a9b-0c1d2e3f4a5b', ['lookup_player', 'get_ranks'], 'p-riot'],
    ['an empty puuid', '', ['lookup_player', 'get_ranks'], 'p-riot'],
    ['a Riot puuid', 'p-known', ['get_ranks'], 'p-known'],
  ])('playerRanks with %s', async (_case, puuid, commands, ranked) => {
    answer('lookup_player', () => ({ puuid: 'p-riot', gameName: 'Ann', tagLine: 'EUW' }));
    answer('get_ranks', () => []);
    await api.playerRanks('euw1', puuid, 'Ann#EUW');
    expect(ipc.calls.map((c) => c.command)).toEqual(commands);
    expect(ipc.calls.at(-1)!.args).toEqual({ platform: 'euw1', puuid: ranked });
  });

  it('defaultLane takes the row with the highest role rate, else mid', async () => {
    answer('get_lane_meta', () => [
      { position: 'top', champion: 'Ahri', roleRate: 0.1 },
      { position: 'mid', champion: 'Ahri', roleRate: 0.8 },
      { position: 'support', champion: 'Lux', roleRate: 0.6 },
    ]);
    expect(await api.defaultLane('Lux')).toBe('support');
    expect(await api.defaultLane('Ahri')).toBe('mid');
    expect(await api.defaultLane('Zed')).toBe('mid');
    advance(6 * HOUR);
    answer('get_lane_meta', () => {
      throw 'HTTP 502';
    });
    expect(await api.defaultLane('Lux')).toBe('mid');
  });

  it('matches asks only for unknown ids and answers in the asked order', async () => {
    const summary = (id: string) => ({ id }) as MatchSummary;
    answer('get_matches', (args) => (args.ids as string[]).filter((id) => id !== 'NA1_9').map(summary));
    expect((await api.matches('na1', ['NA1_2', 'NA1_1'])).map((m) => m.id)).toEqual(['NA1_2', 'NA1_1']);
    expect((await api.matches('na1', ['NA1_1', 'NA1_9', 'NA1_3'])).map((m) => m.id)).toEqual(['NA1_1', 'NA1_3']);
    await api.matches('na1', ['NA1_3', 'NA1_2']);
    expect(ipc.calls.map((c) => c.args)).toEqual([
      { platform: 'na1', ids: ['NA1_2', 'NA1_1'] },
      { platform: 'na1', ids: ['NA1_9', 'NA1_3'] },
    ]);
  });

  it('matches keeps at most 300 summaries, dropping the oldest first', async () => {
    answer('get_matches', (args) => (args.ids as string[]).map((id) => ({ id })));
    const ids = Array.from({ length: 301 }, (_, i) => `NA1_${i}`);
    await api.matches('na1', ids);
    await api.matches('na1', ['NA1_0', 'NA1_1', 'NA1_300']);
    expect(ipc.calls[1].args).toEqual({ platform: 'na1', ids: ['NA1_0'] });
  });
});

describe('arguments sent', () => {
  const player = { platform: 'na1', puuid: 'p1', label: 'Ann#NA1' };
  const page = { name: 'Ahri', primaryStyleId: 8100, subStyleId: 8200, perkIds: [1, 2, 3, 4, 5, 6, 7, 8, 9] };
  const tips = { championId: 103, enemies: [1], laneOpponent: null, keystone: null, buildItems: [], live: null };
  const cases: [string, (a: Api) => Promise<unknown>, string, object][] = [
    ['settings', (a) => a.settings(), 'get_settings', {}],
    ['setIdentity', (a) => a.setIdentity('Ann#NA1', 'na1'), 'set_identity', { riotId: 'Ann#NA1', platform: 'na1' }],
    ['submitRiotId', (a) => a.submitRiotId('Ann#NA1'), 'submit_riot_id', { riotId: 'Ann#NA1' }],
    ['matchIds', (a) => a.matchIds('na1', 'p1', 0, 20, null), 'get_match_ids',
      { platform: 'na1', puuid: 'p1', start: 0, count: 20, queue: null }],
    ['history', (a) => a.history('na1', 'p1', 10, 10, 420, 1700), 'get_history',
      { platform: 'na1', puuid: 'p1', start: 10, count: 10, queue: 420, before: 1700 }],
    ['game', (a) => a.game('na1', 'p1', 'NA1_5'), 'get_game', { platform: 'na1', puuid: 'p1', matchId: 'NA1_5' }],
    ['performanceState', (a) => a.performanceState(null), 'get_performance_state', { player: null }],
    ['startPerformanceRefresh', (a) => a.startPerformanceRefresh(player), 'start_performance_refresh', { player }],
    ['compareOptIn', (a) => a.compareOptIn(null), 'compare_opt_in', { on: null }],
    ['startCompare', (a) => a.startCompare(player), 'start_compare', { player }],
    ['compareView', (a) => a.compareView('p2', null, 0), 'compare_view', { puuid: 'p2', role: null, champion: 0 }],
    ['setServer', (a) => a.setServer('https://x.test'), 'set_server', { serverUrl: 'https://x.test' }],
    ['testServer', (a) => a.testServer('https://x.test'), 'test_server', { serverUrl: 'https://x.test' }],
    ['openPatchNotes', (a) => a.openPatchNotes('https://y.test'), 'open_patch_notes', { url: 'https://y.test' }],
    ['importRunes', (a) => a.importRunes(page), 'import_runes', { page }],
    ['settingsOpenLink', (a) => a.settingsOpenLink('https://x.test/s/abc'), 'settings_open_link',
      { link: 'https://x.test/s/abc' }],
    ['settingsApply', (a) => a.settingsApply(['graphics']), 'settings_apply', { categories: ['graphics'] }],
    ['shareDelete', (a) => a.shareDelete('abc'), 'settings_share_delete', { id: 'abc' }],
    ['applyChampSelectSpells', (a) => a.applyChampSelectSpells([4, 14]), 'apply_champ_select_spells',
      { spells: [4, 14] }],
    ['importSwiftplay', (a) => a.importSwiftplay([{ index: 0, page }]), 'import_swiftplay',
      { writes: [{ index: 0, page }] }],
    ['recommendedPages', (a) => a.recommendedPages(103, 'MIDDLE', [5008, 5008, 5011]), 'recommended_pages',
      { championId: 103, position: 'MIDDLE', fallbackShards: [5008, 5008, 5011] }],
    ['presets', (a) => a.presets(103), 'list_presets', { championId: 103 }],
    ['deletePreset', (a) => a.deletePreset('x1'), 'delete_preset', { id: 'x1' }],
    ['matchupTips', (a) => a.matchupTips(tips), 'get_matchup_tips', tips],
    ['gameBench', (a) => a.gameBench('na1', 'p1', 103, 'MIDDLE'), 'get_game_bench',
      { platform: 'na1', puuid: 'p1', championId: 103, position: 'MIDDLE' }],
    ['importItemSet', (a) => a.importItemSet({ title: 'T', championId: 103, blocks: [] }), 'import_item_set',
      { set: { title: 'T', championId: 103, blocks: [] } }],
  ];

  it.each(cases)('%s', async (_name, call, command, args) => {
    answer(command, () => null);
    await call(api);
    expect(ipc.calls).toEqual([{ command, args }]);
  });
});
