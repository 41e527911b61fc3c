import { configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { TierListAnswer } from '../../api/types';
import { BUILD_STATIC } from '../../test/build_fixture';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import type { IpcHandler } from '../../test/fake_ipc';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import TierListView from './tier_list_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const LIST: TierListAnswer = {
  patch: '15.1',
  updatedAt: Date.now() - 3 * 3_600_000,
  champions: [
    { champion: 'Zed', tier: 'B', tierNum: 2, winRate: 0.5, pickRate: 0.2, banRate: 0.1 },
    { champion: 'Ahri', tier: 'S', tierNum: 1, winRate: 0.52, pickRate: 0.1, banRate: 0.01 },
    { champion: 'Nobody', tier: 'D', tierNum: 5, winRate: 0.4, pickRate: 0.01, banRate: 0 },
  ],
};

async function open(handlers: Record<string, IpcHandler>) {
  const ipc = await back_end.start({ get_tierlist: () => LIST, ...handlers });
  const view = render_in_frame(<TierListView />, test_frame({ staticData: BUILD_STATIC }));
  return { fake: ipc, ...view };
}

const champion_cells = () => screen.getAllByRole('row').slice(1).map((row) => within(row).getAllByRole('cell')[0].textContent);

describe('the Tier List tab', { timeout: 30_000 }, () => {
  it('sorts, counts the patch, opens a row and links the notes', async () => {
    const { fake, frame } = await open({
      get_patch_changes: () => ({ patch: '15.1', pending: false, notesUrl: 'https://www.leagueoflegends.com/n', champions: [{ name: 'Zed', label: 'nerf' }] }),
      open_patch_notes: () => null,
    });
    await screen.findByText('Updated 3h ago');
    await screen.findByText('1 nerfed');
    expect(champion_cells()).toEqual(['Ahri', 'Zed↓', 'Nobody']);
    expect(screen.getByTitle('Nerfed in 15.1').textContent).toBe('↓');

    fireEvent.click(screen.getByRole('button', { name: 'Win rate' }));
    expect(screen.getByRole('button', { name: 'Win rate ▾' })).toBeTruthy();
    expect(champion_cells()).toEqual(['Ahri', 'Zed↓', 'Nobody']);
    fireEvent.click(screen.getByRole('button', { name: 'Win rate ▾' }));
    expect(champion_cells()).toEqual(['Nobody', 'Zed↓', 'Ahri']);

    // A name the static data does not know has no tile and opens nothing.
    expect(screen.queryByRole('button', { name: 'Nobody' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Zed' }));
    expect(frame.openChampion).toHaveBeenCalledWith({ championId: 238, lane: 'mid' });
    expect(screen.getByRole('button', { name: 'Zed' }).title).toBe('Open Zed Mid build');

    fireEvent.click(screen.getByRole('button', { name: 'Read the official notes ↗' }));
    await waitFor(() => expect(fake.calls.at(-1)).toEqual({ command: 'open_patch_notes', args: { url: 'https://www.leagueoflegends.com/n' } }));
  });

  it('shows the table when the patch changes fail, and says when nothing changed in the role', async () => {
    await open({
      get_patch_changes: () => {
        throw 'SERVER_UNREACHABLE';
      },
    });
    await screen.findByText("Can't reach the Tarnwick server.");
    expect(champion_cells()).toHaveLength(3);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Show only changed this patch' }));
    expect(screen.getByText('No champions in this role were changed this patch.')).toBeTruthy();
  });

  it('a pending patch shows no badges; Refresh and later roles ask afresh', async () => {
    const { fake } = await open({ get_patch_changes: () => ({ patch: '15.2', pending: true, champions: [{ name: 'Zed', label: 'buff' }] }) });
    // The same sentence stands while the changes still load (under the tier
    // list's patch), so the pending answer's own patch is what is waited for.
    await screen.findByText('Patch 15.2');
    expect(screen.getByText("Patch changes aren't available yet.")).toBeTruthy();
    expect(screen.queryByText('↑')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Top' }));
    await waitFor(() => expect(fake.count('get_tierlist')).toBe(2));
    fireEvent.click(screen.getByRole('button', { name: 'Mid' }));
    await screen.findByRole('button', { name: 'Refresh' });
    expect(fake.count('get_tierlist')).toBe(2); // answered from the page cache

    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await waitFor(() => expect(fake.count('get_tierlist')).toBe(3));
    await screen.findByRole('button', { name: 'Refresh' });
    fireEvent.click(screen.getByRole('button', { name: 'Top' }));
    await waitFor(() => expect(fake.count('get_tierlist')).toBe(4));
    expect(fake.count('get_patch_changes')).toBe(3);
  });
});
