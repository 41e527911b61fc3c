import { act, configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { CompareSide, CompareView as CompareAnswer, JobProgress } from '../../../api/types';
import { fake_back_end_per_test } from '../../../test/fake_back_end';
import { type FakeIpc, type IpcHandler, gate } from '../../../test/fake_ipc';
import { TEST_STATIC, render_in_frame } from '../../../test/frame_fixture';
import { job, progress_rows, vexa } from '../../../test/perf_fixture';
import CompareView from './compare_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const emit = (state: JobProgress) => act(() => window.__TARNWICK__?.emit?.('compare-update', state));
const BOB = { platform: 'euw1', puuid: 'bob', label: 'Bob#EUW' };

function side(over: Partial<CompareSide> = {}): CompareSide {
  return {
    games: 30,
    vexaGames: 20,
    need: 15,
    vexa: vexa(58),
    stats: { games: 30, wins: 16, winRate: 0.533, csMin: 6.5, visionMin: 1.1, dmgMin: 640, deaths: 4.2, kp: 0.52 },
    roles: [{ key: 'MIDDLE', games: 24 }],
    champions: [
      { key: 1, games: 20 },
      { key: 2, games: 10 },
    ],
    ...over,
  };
}

function loaded(over: Partial<CompareAnswer> = {}): CompareAnswer {
  return {
    loaded: true,
    role: 'MIDDLE',
    defaultRole: 'MIDDLE',
    me: side(),
    them: side({ vexa: vexa(49, [60, 45, 50, 55, 40, 65, 50, 52]), roles: [{ key: 'TOP', games: 20 }], champions: [{ key: 2, games: 25 }] }),
    meRows: progress_rows(14),
    themRows: progress_rows(12),
    job: job(),
    ...over,
  };
}

const NOT_LOADED: CompareAnswer = {
  loaded: false,
  role: '',
  defaultRole: '',
  me: null,
  them: null,
  meRows: [],
  themRows: [],
  job: job(),
};

async function open(handlers: Record<string, IpcHandler>) {
  const ipc = await back_end.start({
    compare_friends: () => ({ friends: [] }),
    compare_opt_in: () => ({ on: false }),
    compare_state: () => job(),
    lookup_player: () => ({ puuid: 'bob', gameName: 'Bob', tagLine: 'EUW' }),
    ...handlers,
  });
  return { fake: ipc, ...render_in_frame(<CompareView sd={TEST_STATIC} />) };
}

const compare = async (riot_id: string) => {
  fireEvent.change(screen.getByRole('textbox', { name: 'Riot ID to compare with' }), { target: { value: riot_id } });
  fireEvent.click(screen.getByRole('button', { name: 'Compare' }));
};
const calls = (fake: FakeIpc, command: string) => fake.calls.filter((c) => c.command === command).map((c) => c.args);

describe('the Compare sub-tab', { timeout: 30_000 }, () => {
  it('refuses a malformed Riot ID before asking anything, and words an unknown player', async () => {
    const { fake } = await open({
      lookup_player: () => {
        throw 'NOT_FOUND';
      },
    });
    await screen.findByText('No Tarnwick users have turned on Compare yet.');
    for (const typed of ['Bob#EU#W', 'Bob#123456789', 'Bob']) {
      await compare(typed);
      expect(screen.getByRole('alert').textContent).toBe('Type the full Riot ID: Name#TAG');
    }
    expect(fake.count('lookup_player')).toBe(0);
    await compare(' Bob#EUW ');
    await screen.findByText('No player named Bob#EUW on this server.');
    expect(calls(fake, 'lookup_player')).toEqual([{ riotId: 'Bob#EUW', platform: 'euw1' }]);
  });

  it('shows saved games at once without starting the job, then follows the filters', async () => {
    const { fake } = await open({
      compare_view: (args) => (args.role === 'TOP' ? loaded({ role: 'TOP', me: side({ games: 0, stats: null, vexa: null, vexaGames: 0, need: 15 }) }) : loaded()),
    });
    await compare('Bob#EUW');
    expect(await screen.findByRole('heading', { name: 'Me vs. Bob#EUW' })).toBeTruthy();
    const role = await screen.findByRole('combobox', { name: 'Role (both players)' });
    expect(fake.count('start_compare')).toBe(0);
    expect(calls(fake, 'compare_view')).toEqual([{ puuid: 'bob', role: null, champion: 0 }]);
    expect(role).toHaveProperty('value', 'MIDDLE');
    expect(within(role).getByText('Mid (you both play most)')).toBeTruthy();
    const champion = screen.getByRole('combobox', { name: 'Champion (both players)' });
    expect([...champion.querySelectorAll('option')].map((o) => o.textContent)).toEqual(['All champions', 'Olaf (10 / 25)', 'Annie (20 / 0)']);

    expect(screen.getAllByText('Mid · 30 ranked games')).toHaveLength(2);
    expect(screen.getByText('VEXA 58')).toBeTruthy();
    expect(screen.getByRole('img', { name: /^Bob's VEXA 49\./ })).toBeTruthy();
    expect(screen.getByText('Fighting').nextSibling?.textContent).toBe('70 vs 60 · +10');
    const table = screen.getByRole('table');
    const cs = within(table).getByRole('row', { name: /CS\/min/ });
    expect(within(cs).getAllByRole('cell').map((c) => c.classList.contains('strong'))).toEqual([false, false]); // both 6.5
    expect(screen.getByText('30 vs. 30 games · deaths: lower is better')).toBeTruthy();
    expect(screen.getByRole('img', { name: '10-game rolling VEXA: Me vs Bob' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Bob#EUW' }).getAttribute('aria-pressed')).toBe('true');

    fireEvent.change(role, { target: { value: 'TOP' } });
    await screen.findByText('You need 15 more ranked games with a clear lane opponent for this selection (0 of 15).');
    fireEvent.change(screen.getByRole('combobox', { name: 'Champion (both players)' }), { target: { value: '2' } });
    await waitFor(() => expect(calls(fake, 'compare_view').at(-1)).toEqual({ puuid: 'bob', role: 'TOP', champion: 2 }));
    fireEvent.change(screen.getByRole('combobox', { name: 'Role (both players)' }), { target: { value: '' } });
    await waitFor(() => expect(calls(fake, 'compare_view').at(-1)).toEqual({ puuid: 'bob', role: '', champion: 0 }));
    await screen.findByText('Different roles: scores are role-aware, but compare with care.');
  });

  it('starts the job when the games are missing and loads the view when it ends', async () => {
    let answer = NOT_LOADED;
    const { fake } = await open({
      compare_view: () => answer,
      start_compare: () => job({ running: true, puuid: 'bob', label: 'Bob#EUW' }),
    });
    await compare('Bob#EUW');
    await screen.findByText("Finding both players' ranked games…");
    expect(calls(fake, 'start_compare')).toEqual([{ player: BOB }]);
    expect(screen.getByRole('button', { name: 'Loading…' })).toHaveProperty('disabled', true);
    emit(job({ running: true, done: 9, total: 9, puuid: 'someone' })); // another player's run
    emit(job({ running: true, done: 2, total: 4, puuid: 'bob', label: 'Bob#EUW' }));
    expect(screen.getByText('Loading games 2 / 4')).toBeTruthy();
    expect(screen.getByRole('progressbar', { name: 'Comparison progress' }).getAttribute('aria-valuenow')).toBe('2');

    answer = loaded();
    emit(job({ done: 4, total: 4, puuid: 'bob', label: 'Bob#EUW' }));
    await screen.findByText('VEXA 58');
    expect(calls(fake, 'compare_view').at(-1)).toEqual({ puuid: 'bob', role: null, champion: 0 });
    expect(JSON.parse(window.localStorage.getItem('tarnwick.compare.recent') ?? '[]')).toEqual([BOB]);
  });

  it("drops an answer for a role that is no longer chosen", async () => {
    const held = gate<CompareAnswer>();
    await open({ compare_view: (args) => (args.role === 'JUNGLE' ? held.promise : loaded({ role: String(args.role ?? 'MIDDLE') })) });
    await compare('Bob#EUW');
    const role = await screen.findByRole('combobox', { name: 'Role (both players)' });
    fireEvent.change(role, { target: { value: 'JUNGLE' } });
    fireEvent.change(role, { target: { value: 'TOP' } });
    await waitFor(() => expect(screen.getAllByText('Top · 30 ranked games')).toHaveLength(2));
    held.open(loaded({ role: 'JUNGLE', me: side({ games: 3 }) }));
    await new Promise((settle) => setTimeout(settle, 50));
    expect(screen.getAllByText('Top · 30 ranked games')).toHaveLength(2);
  });

  it('shows a failed friends list in its line, and puts the switch back when the change fails', async () => {
    const { fake } = await open({
      compare_friends: () => {
        throw 'SERVER_UNREACHABLE';
      },
      compare_opt_in: (args) => {
        if (args.on === null) return { on: false };
        throw 'SIGNIN_REQUIRED';
      },
    });
    await screen.findByText("unavailable (Can't reach the Tarnwick server.)");
    const box = screen.getByRole('checkbox', { name: /Let other Tarnwick users find me in Compare/ });
    await waitFor(() => expect(box).toHaveProperty('disabled', false));
    fireEvent.click(box);
    expect(box).toHaveProperty('checked', true); // at once
    await screen.findByText('Please sign in again.');
    expect(box).toHaveProperty('checked', false);
    expect(calls(fake, 'compare_opt_in')).toEqual([{ on: null }, { on: true }]);
  });

  it('lists friends who opted in and compares with one; picks a running comparison up', async () => {
    window.localStorage.setItem('tarnwick.compare.recent', JSON.stringify([{ platform: 'euw1', puuid: 'ann', label: 'Ann#NA1' }]));
    const { fake } = await open({
      compare_friends: () => ({ friends: [{ riotId: 'Bob#EUW', discordName: 'bobby' }] }),
      compare_state: () => job({ running: true, total: 10, done: 1, puuid: 'ann', label: 'Ann#NA1' }),
      compare_view: () => NOT_LOADED,
      start_compare: () => {
        throw "Still loading games for Ann#NA1. Try again when it's done.";
      },
    });
    const friend = await screen.findByRole('button', { name: 'Bob#EUW · bobby' });
    expect(friend.title).toBe('Discord: bobby');
    // The running comparison is shown again without asking anything.
    await screen.findByText('Loading games 1 / 10');
    expect(screen.getByRole('heading', { name: 'Me vs. Ann#NA1' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Ann#NA1' }).getAttribute('aria-pressed')).toBe('true');
    expect(fake.count('compare_view') + fake.count('start_compare')).toBe(0);
    fireEvent.click(friend);
    await screen.findByText("Still loading games for Ann#NA1. Try again when it's done.");
    expect(calls(fake, 'lookup_player')).toEqual([{ riotId: 'Bob#EUW', platform: 'euw1' }]);
    expect(screen.getAllByRole('button', { pressed: true }).map((b) => b.textContent)).toEqual(['Bob#EUW']);
  });
});
