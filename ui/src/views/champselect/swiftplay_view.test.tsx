import { configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { LcuStatus, Preset, StaticData, SwiftplaySlot } from '../../api/types';
import { DEFAULT_CLIENT_STATUS } from '../../frame/tabs';
import { BUILD_STATIC, build } from '../../test/build_fixture';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import type { IpcHandler } from '../../test/fake_ipc';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import ChampSelectView from './champ_select_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const SD: StaticData = {
  ...BUILD_STATIC,
  runes: { ...BUILD_STATIC.runes, '8010': { name: 'Conqueror', icon: 'c.png' } },
  trees: [
    { id: 8100, rows: [[8112, 8128], [8126, 8139], [8136, 8120], [8135, 8105]] },
    { id: 8200, rows: [[8214, 8229], [8224, 8226], [8210, 8234], [8237, 8232]] },
  ],
};

const slot = (index: number, championId: number, spells: number[]): SwiftplaySlot => ({ index, championId, position: index === 0 ? 'MIDDLE' : '', perkIds: [], spells });

function lobby(phase: string, slots: SwiftplaySlot[]): LcuStatus {
  return { ...DEFAULT_CLIENT_STATUS, connected: true, phase, swiftplay: { queueId: 480, slots } };
}

async function open(client: LcuStatus, handlers: Record<string, IpcHandler> = {}) {
  const presets: Preset[] = [];
  const ipc = await back_end.start({
    get_lane_meta: () => [{ position: 'adc', champion: "Kai'Sa", tier: 1, rank: 1, winRate: 0.5, pickRate: 0.1, banRate: 0, roleRate: 0.9 }],
    get_build: (args) => build({ championId: Number(args.championId), position: String(args.position) }),
    recommended_pages: () => [],
    list_presets: (args) => presets.filter((preset) => preset.championId === args.championId),
    save_preset: (args) => {
      const saved = { ...(args.preset as Preset), id: 'n1' };
      presets.push(saved);
      return saved;
    },
    delete_preset: () => null,
    import_swiftplay: () => ({ assigned: [0, 1], spells: [0], pages: [{ index: 0, name: 'Tarnwick · Ahri Mid' }], problems: [] }),
    import_item_set: () => null,
    ...handlers,
  });
  const frame = test_frame({ staticData: SD, client });
  render_in_frame(<ChampSelectView />, frame);
  return { fake: ipc, frame, presets };
}

const card = (name: string) => screen.getByRole('region', { name: `${name} card` });

// Clicks the named button from a mutation observer, in the first commit that
// shows it enabled.
function click_when_enabled(name: string): Promise<void> {
  return new Promise((done) => {
    const find = () =>
      [...document.querySelectorAll('button')].find((button) => button.textContent === name && !button.disabled);
    const observer = new MutationObserver(() => {
      const button = find();
      if (!button) return;
      observer.disconnect();
      fireEvent.click(button);
      done();
    });
    observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  });
}

describe('the Swiftplay lobby', { timeout: 30_000 }, () => {
  it('applies both picks in one write, keeping Flash on its key, and reports each slot', async () => {
    const { fake, frame } = await open(lobby('Lobby', [slot(0, 103, [14, 4]), slot(1, 145, [4, 7])]));
    expect(screen.getByText('Your two picks. Nothing changes in the lobby until you click Apply.')).toBeTruthy();
    await waitFor(() => expect(screen.getAllByRole('radiogroup', { name: 'Rune setup' })).toHaveLength(2));
    expect(within(card("Kai'Sa")).getByText('Fill in the lobby')).toBeTruthy();
    // The second pick has no lane: its champion's usual one is asked for.
    await waitFor(() => expect(fake.calls.filter((call) => call.command === 'get_build').map((call) => call.args)).toContainEqual({ championId: 145, position: 'adc', mode: 'ranked' }));
    expect(fake.calls.find((call) => call.command === 'recommended_pages')?.args).toEqual({ championId: 103, position: 'MIDDLE', fallbackShards: [5008, 5008, 5011] });

    const both = await screen.findByRole('button', { name: 'Apply both' });
    await waitFor(() => expect((both as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(both);
    await within(card('Ahri')).findByText('Applied: runes, spells, item set. Rune page: Tarnwick · Ahri Mid.');
    expect(within(card("Kai'Sa")).getByText('Applied: runes, item set.')).toBeTruthy();
    expect(fake.count('import_swiftplay')).toBe(1);
    const writes = (fake.calls.find((call) => call.command === 'import_swiftplay')?.args as { writes: { index: number; spells: number[] }[] }).writes;
    expect(writes.map((write) => [write.index, write.spells])).toEqual([
      [0, [14, 4]],
      [1, [4, 14]],
    ]);
    expect(fake.count('import_item_set')).toBe(2);
    expect(frame.reportBuild).toHaveBeenCalledWith({ championId: 103, lane: 'mid', mode: 'ranked', keystone: 8112, items: [3020, 6655, 3089, 3157, 3135, 3135, 3165] });
  });

  it('disables every apply button outside the lobby', async () => {
    await open(lobby('Matchmaking', [slot(0, 103, [4, 14]), slot(1, 145, [4, 14])]));
    expect(screen.getByText('Apply works in the lobby, before you queue.')).toBeTruthy();
    await waitFor(() => expect(screen.getAllByRole('button', { name: 'Apply to lobby' })).toHaveLength(2));
    for (const button of screen.getAllByRole('button', { name: /^Apply/ })) expect((button as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getAllByRole('button', { name: 'Apply to lobby' })[0].title).toBe('Apply works in the lobby, before you queue');
  });

  it('shows a full rune inventory as the view error, however soon Apply is clicked', async () => {
    const { fake } = await open(lobby('Lobby', [slot(0, 103, [4, 14])]), { import_swiftplay: () => { throw 'NO_FREE_PAGE'; } });
    expect(screen.queryByRole('button', { name: 'Apply both' })).toBeNull();
    // The click lands in the very commit that enables the button, before
    // any effect of that commit has run, as a quick player's may.
    await click_when_enabled('Apply to lobby');
    await screen.findByText(/^All your rune page slots hold your own pages/);
    expect(fake.count('import_swiftplay')).toBe(1);
  });

  it("saves op.gg's page as a preset from the editor, selects it, and deletes it after asking", async () => {
    const { fake } = await open(lobby('Lobby', [slot(0, 103, [4, 14])]));
    const group = await screen.findByRole('radiogroup', { name: 'Rune setup' });
    fireEvent.click(within(group).getByRole('button', { name: 'Edit' }));

    const dialog = screen.getByRole('dialog', { name: 'Rune preset' });
    const name = within(dialog).getByRole('textbox', { name: 'Preset name' }) as HTMLInputElement;
    expect(name.value).toBe('Ahri Mid · Electrocute');
    expect(document.activeElement).toBe(name);
    expect(within(dialog).getByRole('status').textContent).toBe('Valid rune page.');
    fireEvent.change(name, { target: { value: '   ' } });
    expect(within(dialog).getByRole('status').textContent).toBe('Give the preset a name.');
    expect((within(dialog).getByRole('button', { name: 'Save as preset' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(name, { target: { value: ' Burst mid ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove Doran\'s Ring' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Save as preset' }));

    await screen.findByRole('radio', { name: /Burst mid/ });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(fake.calls.find((call) => call.command === 'save_preset')?.args).toEqual({
      preset: {
        id: '',
        championId: 103,
        name: 'Burst mid',
        primaryStyleId: 8100,
        subStyleId: 8200,
        perkIds: [8112, 8126, 8136, 8135, 8224, 8210, 5008, 5008, 5011],
        items: { starter: [2003], boots: [3020], core: [6655, 3089], situational: [3157, 3135, 3165] },
      },
    });
    await waitFor(() => expect((screen.getByRole('radio', { name: /Burst mid/ }) as HTMLInputElement).checked).toBe(true));
    expect(screen.getByText('Items from your preset.')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(screen.getByText('Delete the preset "Burst mid"?')).toBeTruthy();
    fireEvent.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(fake.count('delete_preset')).toBe(1));
    expect(fake.calls.find((call) => call.command === 'delete_preset')?.args).toEqual({ id: 'n1' });
  });
});
