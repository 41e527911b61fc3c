import { configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import { fake_back_end_per_test } from '../../test/fake_back_end';
import type { IpcHandler } from '../../test/fake_ipc';
import { render_in_frame } from '../../test/frame_fixture';
import SettingsView from './settings_view';
import { category } from '../../test/settings_fixture';

configure({ asyncUtilTimeout: 15_000 });

const back_end = fake_back_end_per_test();

async function open(handlers: Record<string, IpcHandler>) {
  const ipc = await back_end.start({ settings_backup_info: () => null, ...handlers });
  return { ipc, ...render_in_frame(<SettingsView />) };
}
const button = (name: string) => screen.getByRole('button', { name });

describe('the Settings view', { timeout: 30_000 }, () => {
  it('says a Riot ID unknown to Riot in its own words, and saves only a text with "#"', async () => {
    await open({
      set_identity: () => {
        throw 'NOT_FOUND';
      },
    });
    const riot_id = screen.getByRole('textbox', { name: 'Riot ID' });
    fireEvent.change(riot_id, { target: { value: 'Nobody' } });
    const save = within(riot_id.closest('form')!).getByRole('button', { name: 'Save' });
    expect(save).toHaveProperty('disabled', true);
    fireEvent.change(riot_id, { target: { value: 'Nobody#EUW' } });
    fireEvent.click(save);
    await screen.findByText("No player with that Riot ID on Riot's servers.");
  });

  it('applies the chosen categories and reports what did not take, in error style', async () => {
    const { ipc: fake } = await open({
      settings_open_link: () => ({
        fileName: 'tarnwick.gg/s/abcdefgh23',
        from: 'Bo',
        exportedAt: '',
        categories: [category('keybinds', 3), category('gameplay', 0), category('sound', 2, { defaultOn: false })],
      }),
      settings_apply: () => ({ changed: 4, notApplied: 1 }),
    });
    fireEvent.change(screen.getByRole('textbox', { name: 'Share link to open' }), { target: { value: 'tarnwick.gg/s/abcdefgh23' } });
    fireEvent.click(button('Open link'));
    await screen.findByText('Settings from Bo');
    fireEvent.click(screen.getByRole('checkbox', { name: /sound/ }));
    fireEvent.click(button('Apply 5 changes to my League settings'));
    const alert = await screen.findByRole('alert');
    expect(alert.textContent).toBe(
      "Done: 4 settings changed in your League client. They apply to your next game. 1 couldn't be applied. Changed your mind? Use Undo last settings change.",
    );
    expect(fake.calls.find((c) => c.command === 'settings_apply')?.args).toEqual({ categories: ['keybinds', 'sound'] });
  });

  it('deleting the link just created also removes its field', async () => {
    await open({
      settings_share_create: () => ({ id: 's1', url: 'https://tarnwick.gg/s/abcdefgh23' }),
      settings_share_list: () => ({ links: [{ id: 's1', url: 'https://tarnwick.gg/s/abcdefgh23', expiresAt: null }] }),
      settings_share_delete: () => null,
    });
    fireEvent.click(button('Create share link'));
    await screen.findByRole('textbox', { name: 'Share link' });
    fireEvent.click(button('Show my share links'));
    fireEvent.click(await screen.findByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Share link' })).toBeNull());
    expect(screen.getByText('No active links.')).toBeTruthy();
  });

  it('asks before undoing in a dialog that Escape closes, returning focus', async () => {
    let backup: string | null = '2025-01-02T10:00:00Z';
    const { ipc: fake } = await open({
      settings_backup_info: () => backup,
      settings_undo: () => {
        backup = null;
        return null;
      },
    });
    const undo = await screen.findByRole('button', { name: 'Undo last settings change' });
    undo.focus();
    fireEvent.click(undo);
    const dialog = screen.getByRole('dialog');
    expect(dialog.contains(document.activeElement)).toBe(true);
    fireEvent.keyDown(dialog, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(undo);
    expect(fake.count('settings_undo')).toBe(0);

    fireEvent.click(undo);
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await screen.findByText('Your previous settings are back. They apply to your next game.');
    expect(screen.queryByRole('button', { name: 'Undo last settings change' })).toBeNull();
  });
});
