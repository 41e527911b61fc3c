import { act, configure, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

import type { Account, LcuStatus, Settings } from '../api/types';
import { fake_back_end_per_test } from '../test/fake_back_end';
import type { IpcHandler } from '../test/fake_ipc';
import { AppBody } from './app_body';
import { DEFAULT_CLIENT_STATUS } from './tabs';

const account: Account = { discordId: '1', username: 'Ann', avatarUrl: null, riotId: 'Ann#EUW', status: 'approved', isAdmin: false };
const no_identity: Settings = { gameName: null, tagLine: null, platform: 'euw1', puuid: null, serverUrl: 'http://127.0.0.1:1' };
const identity: Settings = { ...no_identity, gameName: 'Ann', tagLine: 'EUW', puuid: 'p-ann' };

// A busy machine can take more than a second for a round trip.
configure({ asyncUtilTimeout: 15_000 });

const back_end = fake_back_end_per_test();

async function start(more: Record<string, IpcHandler> = {}, who: Account | null = account) {
  const ipc = await back_end.start({
    get_settings: () => identity,
    get_static: () => ({ version: '15.1.1' }),
    lcu_status: () => DEFAULT_CLIENT_STATUS,
    clear_cache: () => null,
    ...more,
  });
  render(<AppBody account={who} />);
  return ipc;
}

function emit(name: string, payload: unknown) {
  act(() => window.__TARNWICK__?.emit?.(name, payload));
}

// Lets the answers already under way arrive (the identity among them).
async function settled() {
  await waitFor(() => expect(back_end.ipc.count('get_settings') + back_end.ipc.count('lcu_status')).toBe(2));
  await act(() => new Promise((done) => setTimeout(done, 50)));
}

function active_tab(): string | null {
  return document.querySelector('[aria-current="page"]')?.textContent ?? null;
}

function client(phase: string, extra: Partial<LcuStatus> = {}): LcuStatus {
  return { ...DEFAULT_CLIENT_STATUS, connected: true, phase, ...extra };
}

// Each case makes several round trips to the fake back end; a busy machine
// needs more than the default five seconds for them.
describe('the application body', { timeout: 20_000 }, () => {
  it('sets the identity from the account when the settings have none', async () => {
    const fake = await start({ get_settings: () => no_identity, set_identity: () => identity });
    await waitFor(() => expect(fake.count('set_identity')).toBe(1));
    expect(fake.calls.find((call) => call.command === 'set_identity')?.args).toEqual({ riotId: 'Ann#EUW', platform: 'euw1' });
    expect(active_tab()).toBe('Profile');
  });

  it('opens Settings when no identity can be had', async () => {
    await start(
      {
        get_settings: () => no_identity,
        set_identity: () => {
          throw 'NOT_FOUND';
        },
      },
      account,
    );
    await waitFor(() => expect(active_tab()).toBe('Settings'));
  });

  it('follows the League client and shows its phase', async () => {
    await start();
    await waitFor(() => expect(document.querySelector('[data-view="profile"]')).toBeTruthy());
    await settled();
    expect(screen.getByText('League client closed')).toBeTruthy();
    emit('lcu-status', client('ChampSelect'));
    expect(active_tab()).toBe('Champ Select');
    expect(screen.getByText('Champ select')).toBeTruthy();
    emit('lcu-status', client('InProgress'));
    expect(active_tab()).toBe('Live Game');
    expect(screen.getByLabelText('Game running')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Tier List' }));
    expect(screen.getByText('Live game in progress')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Back to live game' }));
    expect(active_tab()).toBe('Live Game');
    emit('lcu-status', client('EndOfGame', { endedGameId: 4242 }));
    // The finished game opens in its detail view, and the player data is refreshed.
    await waitFor(() => expect(document.querySelector('[data-view="game"]')).toBeTruthy());
    await waitFor(() => expect(back_end.ipc.count('clear_cache')).toBe(1));
  });

  it('draws nothing while the window is hidden and everything again after', async () => {
    await start();
    await screen.findByRole('button', { name: 'Profile' });
    fireEvent.click(screen.getByRole('button', { name: 'About' }));
    emit('window-active', false);
    expect(screen.queryByRole('button', { name: 'Profile' })).toBeNull();
    emit('window-active', true);
    expect(active_tab()).toBe('About');
  });

  it('reports static data that cannot be loaded and keeps Settings usable', async () => {
    // The static data is kept for the whole run once loaded: start afresh.
    vi.resetModules();
    const fresh = await import('./app_body');
    await back_end.start({
      get_settings: () => identity,
      get_static: () => {
        throw 'SERVER_UNREACHABLE';
      },
      lcu_status: () => DEFAULT_CLIENT_STATUS,
    });
    render(<fresh.AppBody account={account} />);
    expect((await screen.findByRole('alert')).textContent).toBe("Static data unavailable: Can't reach the Tarnwick server.");
    expect(document.querySelector('[data-view="profile"]')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Settings' }));
    await waitFor(() => expect(document.querySelector('[data-view="settings"]')).toBeTruthy());
  });

  it('adopts changed settings and leaves the Settings tab for the profile', async () => {
    await start({ get_settings: () => no_identity, set_identity: () => {
      throw 'NOT_FOUND';
    } });
    await waitFor(() => expect(active_tab()).toBe('Settings'));
    emit('settings-changed', identity);
    expect(active_tab()).toBe('Profile');
  });
});
