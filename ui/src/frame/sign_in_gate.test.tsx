import { act, cleanup, configure, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { AuthState } from '../api/types';
import { fake_back_end_per_test } from '../test/fake_back_end';
import type { IpcHandler } from '../test/fake_ipc';
import { AppFrame } from './app_frame';

const account = { discordId: '1', username: 'Ann', avatarUrl: null, riotId: null, status: 'approved', isAdmin: false };
const signed_out: AuthState = { state: 'signed_out', account: null, needsRiotId: false, offline: false };
const needs_riot_id: AuthState = { state: 'approved', account, needsRiotId: true, offline: false };
const approved: AuthState = { state: 'approved', account: { ...account, riotId: 'Ann#EUW' }, needsRiotId: false, offline: false };
const settings = { gameName: 'Ann', tagLine: 'EUW', platform: 'euw1', puuid: 'p-ann', serverUrl: 'http://127.0.0.1:1' };

// A busy machine can take seconds for a round trip; a healthy one answers at
// once, so the generous limit costs nothing when the tests pass.
configure({ asyncUtilTimeout: 15_000 });

const back_end = fake_back_end_per_test();

// The back end of a signed-in page, with `auth_state` answering `auth`.
async function start(auth: AuthState, more: Record<string, IpcHandler> = {}) {
  const ipc = await back_end.start({
    auth_state: () => auth,
    pending_update: () => null,
    get_settings: () => settings,
    get_static: () => ({ version: '15.1.1' }),
    lcu_status: () => {
      throw 'League client is not running';
    },
    'window/is_maximized': () => false,
    ...more,
  });
  render(<AppFrame />);
  return ipc;
}

function emit(name: string, payload: unknown) {
  act(() => window.__TARNWICK__?.emit?.(name, payload));
}

// Each case makes several round trips to the fake back end; a busy machine
// needs more than the default five seconds for them.
describe('the sign-in gate', { timeout: 20_000 }, () => {
  it('signs in from the welcome card and asks for the Riot ID, then shows the tabs', async () => {
    let finish: (state: AuthState) => void = () => {};
    const fake = await start(signed_out, {
      sign_in: () => new Promise((done) => (finish = done)),
      submit_riot_id: () => approved,
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Sign in with Discord' }));
    expect(await screen.findByText('Finish signing in with Discord in your browser…')).toBeTruthy();
    // The card shows at the click; the call may still be on its way.
    await waitFor(() => expect(fake.count('sign_in')).toBe(1));
    act(() => finish(needs_riot_id));

    expect(await screen.findByRole('heading', { name: 'Hi Ann' })).toBeTruthy();
    const field = screen.getByPlaceholderText('Name#TAG');
    const button = screen.getByRole('button', { name: 'Continue' }) as HTMLButtonElement;
    fireEvent.change(field, { target: { value: 'Ann' } });
    expect(button.disabled).toBe(true);
    fireEvent.change(field, { target: { value: ' Ann#EUW ' } });
    expect(button.disabled).toBe(false);
    fireEvent.click(button);

    expect(await screen.findByRole('button', { name: 'Performance' })).toBeTruthy();
    expect(fake.calls.find((call) => call.command === 'submit_riot_id')?.args).toEqual({ riotId: ' Ann#EUW ' });
  });

  it('cancels a sign-in without showing an error, and shows other failures', async () => {
    let fail_with: (text: string) => void = () => {};
    const fake = await start(signed_out, {
      sign_in: () => new Promise((_done, fail) => (fail_with = fail)),
      cancel_sign_in: () => {
        fail_with('CANCELLED');
        return null;
      },
    });
    fireEvent.click(await screen.findByRole('button', { name: 'Sign in with Discord' }));
    await waitFor(() => expect(fake.count('sign_in')).toBe(1));
    fireEvent.click(await screen.findByRole('button', { name: 'Cancel' }));
    await screen.findByRole('button', { name: 'Sign in with Discord' });
    expect(fake.count('cancel_sign_in')).toBe(1);
    expect(screen.queryByRole('alert')).toBeNull();

    fake.handlers.set('sign_in', () => {
      throw 'Sign-in timed out. Please try again.';
    });
    fireEvent.click(screen.getByRole('button', { name: 'Sign in with Discord' }));
    expect((await screen.findByRole('alert')).textContent).toBe('Sign-in timed out. Please try again.');
  });

  it.each([
    ['pending', 'Request sent', true],
    ['denied', 'Request declined', false],
    ['disabled', 'Account disabled', false],
    ['suspended', 'Account disabled', false],
  ])('shows the %s account card', async (state, heading, can_check) => {
    await start({ state, account: { ...account, riotId: 'Ann#EUW', status: state }, needsRiotId: false, offline: true });
    expect(await screen.findByRole('heading', { name: heading })).toBeTruthy();
    expect(screen.getByText('· Ann#EUW')).toBeTruthy();
    expect(screen.getByText("Can't reach the Tarnwick server right now.")).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Check again' }) !== null).toBe(can_check);
    expect(screen.getByText(/Showing saved data where available/)).toBeTruthy();
  });

  it('checks a pending account again and signs out from its card', async () => {
    const pending: AuthState = { state: 'pending', account: { ...account, status: 'pending', riotId: 'A#1' }, needsRiotId: false, offline: false };
    const fake = await start(pending, { sign_out: () => null });
    fireEvent.click(await screen.findByRole('button', { name: 'Check again' }));
    await waitFor(() => expect(fake.count('auth_state')).toBeGreaterThanOrEqual(2));
    fireEvent.click(screen.getByRole('button', { name: 'Sign out' }));
    expect(await screen.findByRole('heading', { name: 'Welcome to Tarnwick' })).toBeTruthy();
    expect(fake.count('sign_out')).toBe(1);
  });

  it('keeps "Sign out" disabled while a check of the account runs', async () => {
    const pending: AuthState = { state: 'pending', account: { ...account, status: 'pending', riotId: 'A#1' }, needsRiotId: false, offline: false };
    const fake = await start(pending, { sign_out: () => null });
    const sign_out = (await screen.findByRole('button', { name: 'Sign out' })) as HTMLButtonElement;
    expect(sign_out.disabled).toBe(false);

    for (const begin of [
      () => emit('account-status', 'pending'),
      () => fireEvent.click(screen.getByRole('button', { name: 'Check again' })),
    ]) {
      let answer: (state: AuthState) => void = () => {};
      const asked = fake.count('auth_state');
      fake.handlers.set('auth_state', () => new Promise((done) => (answer = done)));
      begin();
      await waitFor(() => expect(fake.count('auth_state')).toBe(asked + 1));
      expect(sign_out.disabled).toBe(true);
      fireEvent.click(sign_out);
      act(() => answer(pending));
      await waitFor(() => expect(sign_out.disabled).toBe(false));
    }
    expect(fake.count('sign_out')).toBe(0);
  });

  it('follows the service events', async () => {
    let auth = approved;
    const fake = await start(approved, { auth_state: () => auth });
    await screen.findByRole('button', { name: 'Profile' });

    emit('server-status', { offline: true });
    expect(screen.getByText(/Showing saved data where available/)).toBeTruthy();
    emit('server-status', { offline: false });
    expect(screen.queryByText(/Showing saved data where available/)).toBeNull();

    // The status change is asked about, and the answer shown, before the
    // next event: an answer still on its way would otherwise land after it.
    const asked = fake.count('auth_state');
    auth = { ...approved, state: 'denied', account: { ...approved.account!, status: 'denied' } };
    emit('account-status', 'denied');
    await screen.findByRole('heading', { name: 'Request declined' });
    expect(fake.count('auth_state')).toBe(asked + 1);

    emit('auth-required', null);
    expect(await screen.findByRole('heading', { name: 'Welcome to Tarnwick' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Profile' })).toBeNull();
  });

  it('offers an update until Later, and shows a failed install inline', async () => {
    const fake = await start(signed_out, {
      install_update: () => {
        throw 'The update could not be verified.';
      },
    });
    await screen.findByRole('heading', { name: 'Welcome to Tarnwick' });
    emit('update-available', { version: '1.7.0', notes: 'Faster history.' });
    expect(screen.getByText('Tarnwick V1.7 is available.')).toBeTruthy();
    expect(screen.getByText(/Faster history\./)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Install and restart' }));
    expect(await screen.findByText('The update could not be verified.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Install and restart' }) as HTMLButtonElement).disabled).toBe(false);
    expect(fake.count('install_update')).toBe(1);
    fireEvent.click(screen.getByRole('button', { name: 'Later' }));
    expect(screen.queryByText('Tarnwick V1.7 is available.')).toBeNull();
  });

  it('shows nothing below the bars until auth_state answers', async () => {
    await start(signed_out, {});
    back_end.ipc.handlers.set('auth_state', () => new Promise(() => {}));
    cleanup();
    render(<AppFrame />);
    await waitFor(() => expect(back_end.ipc.count('auth_state')).toBeGreaterThanOrEqual(2));
    expect(screen.queryByRole('heading')).toBeNull();
    expect(screen.getByRole('button', { name: 'Close' })).toBeTruthy();
  });
});
