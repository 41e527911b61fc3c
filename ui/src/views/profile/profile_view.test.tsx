import { act, configure, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { HistoryPage } from '../../api/types';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import { type IpcHandler, gate } from '../../test/fake_ipc';
import { render_in_frame } from '../../test/frame_fixture';
import { match } from '../../test/match_fixture';
import ProfileView from './profile_view';

configure({ asyncUtilTimeout: 15_000 });

const back_end = fake_back_end_per_test();

const profile = { puuid: 'me', gameName: 'Me', tagLine: 'EUW', level: 100, iconId: 1, ranks: [], mastery: [], masteryScore: 1234 };

async function open(handlers: Record<string, IpcHandler>) {
  const ipc = await back_end.start({
    get_profile: () => profile,
    seen_players: () => [],
    get_ranks: () => [],
    get_history: () => ({ matches: [], nextStart: 0, done: true }),
    ...handlers,
  });
  return { ipc, ...render_in_frame(<ProfileView />) };
}

const field = () => screen.getByRole('combobox', { name: 'Search a player' });
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });

describe('the profile view', { timeout: 30_000 }, () => {
  it('asks the name search once for two then three letters typed within the delay', async () => {
    const { ipc: fake } = await open({ search_players: () => ({ results: [], ok: true }) });
    type('Al');
    type('Ali');
    await screen.findByText('No players found. Try the full Name#TAG.');
    await act(() => new Promise((resolve) => setTimeout(resolve, 400)));
    expect(fake.calls.filter((c) => c.command === 'search_players').map((c) => c.args)).toEqual([
      { query: 'Ali', platform: 'euw1' },
    ]);
  });

  it('looks a typed Name#TAG up directly, says when nobody has it, and opens the one found', async () => {
    const { frame } = await open({
      search_players: () => {
        throw 'SERVER_UNREACHABLE';
      },
      lookup_player: (args) => {
        if (args.riotId === 'Nobody#EUW') throw 'NOT_FOUND';
        return { puuid: 'p-al', gameName: 'Al', tagLine: 'EU' };
      },
    });
    type('Nobody#EUW');
    fireEvent.submit(field());
    await screen.findByText('No player called Nobody#EUW on this server.');
    expect(field().getAttribute('aria-expanded')).toBe('false'); // no name-search note about a looked-up Riot ID
    type('Al#EU');
    await screen.findByText("Name search isn't available right now. Type the full Name#TAG and press Enter.");
    fireEvent.submit(field());
    await waitFor(() => expect(frame.showPlayer).toHaveBeenCalledWith({ puuid: 'p-al', platform: 'euw1', label: 'Al#EU' }));
    expect(field()).toHaveProperty('value', '');
  });

  it('pages the history before the oldest game, appends only new games and keeps Load more off while loading', async () => {
    const pages: Record<number, HistoryPage> = {
      0: { matches: [match('A', 300, { win: true }), match('B', 200, { win: false })], nextStart: 20, done: false },
      20: { matches: [match('B', 200, { win: false }), match('R', 100, { win: true }, { remake: true })], nextStart: 40, done: true },
    };
    const held = gate();
    const { ipc: fake } = await open({
      get_history: async (args) => {
        if (args.start === 20) await held.promise;
        return pages[args.start as number];
      },
    });
    await screen.findByText('Showing 2 games');
    expect(screen.getByText('1W 1L · 50%')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Load 20 more' }));
    expect(screen.getByRole('button', { name: 'Load 20 more' })).toHaveProperty('disabled', true);
    held.open();
    await screen.findByText('End of available history');
    expect(screen.getByText('Showing 3 games')).toBeTruthy();
    // The remake counts neither way.
    expect(screen.getByText('1W 1L · 50%')).toBeTruthy();
    expect(fake.calls.filter((c) => c.command === 'get_history').map((c) => c.args)).toEqual([
      { platform: 'euw1', puuid: 'me', start: 0, count: 20, queue: null, before: null },
      { platform: 'euw1', puuid: 'me', start: 20, count: 20, queue: null, before: 200 },
    ]);
  });

  it("opens a row's scoreboard from its own button, with View VEXA beside it rather than inside", async () => {
    const { frame } = await open({ get_history: () => ({ matches: [match('EUW1_1', 300, { win: true })], nextStart: 20, done: true }) });
    const row = await screen.findByRole('button', { expanded: false });
    const vexa = screen.getByRole('button', { name: 'View VEXA' });
    expect(row.contains(vexa)).toBe(false);
    expect(row.querySelector('button, [role="button"], a, input, [tabindex]')).toBeNull();

    fireEvent.click(vexa);
    expect(frame.openGame).toHaveBeenCalledWith({ matchId: 'EUW1_1', platform: 'euw1', puuid: 'me' }, false);
    expect(row.getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(row);
    expect(row.getAttribute('aria-expanded')).toBe('true');
    expect(document.querySelector('.row-scoreboard')).not.toBeNull();
  });

  it('drops a page for a filter no longer shown', async () => {
    const held = gate();
    await open({
      get_history: async (args) => {
        if (args.queue === null) {
          await held.promise;
          return { matches: [match('OLD', 1, { win: true })], nextStart: 20, done: true };
        }
        return { matches: [match('SOLO', 2, { win: false })], nextStart: 20, done: true };
      },
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Solo/Duo' }));
    await screen.findByText('Showing 1 games');
    held.open();
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(screen.getByText('0W 1L · 0%')).toBeTruthy();
  });
});
