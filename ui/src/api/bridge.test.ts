import { afterEach, describe, expect, it, vi } from 'vitest';

import { NO_BRIDGE, call_command, on_event } from './bridge';
import { fake_back_end_per_test } from '../test/fake_back_end';

const back_end = fake_back_end_per_test();
afterEach(() => {
  delete window.__TARNWICK__;
});

describe('call_command', () => {
  it('posts the argument object with the invoke key and resolves with the JSON answer', async () => {
    const ipc = await back_end.start({ get_profile: (args) => ({ echoed: args }) });
    const answer = await call_command('get_profile', { platform: 'euw1', puuid: 'p-1' });
    expect(answer).toEqual({ echoed: { platform: 'euw1', puuid: 'p-1' } });
    expect(ipc.calls).toEqual([{ command: 'get_profile', args: { platform: 'euw1', puuid: 'p-1' } }]);
  });

  it('sends an empty object for a command without arguments and reads a null answer', async () => {
    const ipc = await back_end.start({ pending_update: () => null });
    await expect(call_command('pending_update')).resolves.toBeNull();
    expect(ipc.calls[0].args).toEqual({});
  });

  it.each([
    ['the handler fails', 'lcu_status', 'League client is not running'],
    ['the key is refused', 'get_settings', 'forbidden'],
  ])('rejects with exactly the body text when %s', async (_case, command, text) => {
    await back_end.start({
      lcu_status: () => {
        throw 'League client is not running';
      },
    });
    if (command === 'get_settings') window.__TARNWICK__!.invokeKey = 'wrong';
    await expect(call_command(command)).rejects.toBe(text);
  });

  it('rejects with a text when the back end cannot be reached or is missing', async () => {
    const ipc = await back_end.start();
    await ipc.close();
    const failure = await call_command('get_settings').catch((text: unknown) => text);
    expect(typeof failure).toBe('string');
    expect(failure).not.toBe('');

    delete window.__TARNWICK__;
    await expect(call_command('get_settings')).rejects.toBe(NO_BRIDGE);
  });
});

describe('on_event', () => {
  it('delivers emitted events to each subscription of that name until it ends', async () => {
    window.__TARNWICK__ = { invokeKey: 'k', ipcBase: 'http://ipc.localhost', imageBase: '' };
    const reported = vi.spyOn(console, 'error').mockImplementation(() => {});
    const seen: string[] = [];
    const record = (payload: boolean) => seen.push(`active:${payload}`);
    const first = await on_event('window-active', record);
    await on_event('window-active', record);
    await on_event('server-status', () => {
      throw new Error('a broken listener');
    });
    await on_event('server-status', (payload) => seen.push(`offline:${payload.offline}`));

    const emit = window.__TARNWICK__.emit!;
    emit('window-active', false);
    emit('server-status', { offline: true });
    first();
    emit('window-active', true);
    emit('lcu-status', {});

    expect(seen).toEqual(['active:false', 'active:false', 'offline:true', 'active:true']);
    expect(reported).toHaveBeenCalledWith(new Error('a broken listener'));
  });
});
