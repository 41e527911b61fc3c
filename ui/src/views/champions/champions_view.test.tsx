import { configure, fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import { DEFAULT_CLIENT_STATUS } from '../../frame/tabs';
import { NO_FREE_PAGE_TEXT } from '../../shared/build/import_builders';
import { BUILD_STATIC, build } from '../../test/build_fixture';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import type { IpcHandler } from '../../test/fake_ipc';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import ChampionsView from './champions_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const meta = (champion: string, position: string, rank: number, roleRate: number) => ({
  position,
  champion,
  tier: 2,
  rank,
  winRate: 0.5,
  pickRate: 0.1,
  banRate: 0.02,
  roleRate,
});

async function open(connected: boolean, handlers: Record<string, IpcHandler> = {}, tierSelection = null as { championId: number; lane: string } | null) {
  const ipc = await back_end.start({
    get_lane_meta: () => [meta("Kai'Sa", 'adc', 1, 0.9), meta('Zed', 'mid', 2, 0.8), meta('Ahri', 'mid', 1, 0.95), meta('Ghost', 'mid', 3, 1)],
    get_build: (args) => build({ championId: Number(args.championId), position: String(args.position), mode: String(args.mode) }),
    ...handlers,
  });
  render_in_frame(
    <ChampionsView />,
    test_frame({ staticData: BUILD_STATIC, tierSelection, client: { ...DEFAULT_CLIENT_STATUS, connected } }),
  );
  return ipc;
}

describe('the Champions tab', { timeout: 30_000 }, () => {
  it.each(["kai'sa", 'Kai Sa', 'KAISA'])('finds Kai\'Sa by "%s" and opens her build in her usual lane', async (text) => {
    const fake = await open(false);
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search champions' }), { target: { value: text } });
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toContain("Kai'Sa");
    expect(screen.queryByText('Ahri')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: "Kai'Sa" }));
    await screen.findByText('Runes');
    expect(fake.calls.find((call) => call.command === 'get_build')?.args).toEqual({ championId: 145, position: 'adc', mode: 'ranked' });
    // Without a running League client there is nothing to import into.
    expect(screen.queryByRole('button', { name: 'Import runes' })).toBeNull();
  });

  it("lists op.gg's lane ranking; a known row opens its champion", async () => {
    await open(false);
    fireEvent.click(screen.getByRole('button', { name: 'Tier list' }));
    await screen.findByText('op.gg · Ranked Solo');
    await screen.findByRole('button', { name: 'Ahri' });
    const rows = screen.getAllByRole('row').slice(1).map((row) => row.textContent);
    expect(rows).toEqual(['1AhriTier 250.0%10.0%2.0%', '2ZedTier 250.0%10.0%2.0%', '3GhostTier 250.0%10.0%2.0%']);
    expect(screen.queryByRole('button', { name: 'Ghost' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Zed' }));
    await screen.findByText('‹ All champions');
  });

  it('opened from the tier list starts in its lane, keeps the mode across champions and imports', async () => {
    let full = true;
    const fake = await open(
      true,
      {
        import_runes: () => {
          if (full) throw 'NO_FREE_PAGE';
          return null;
        },
        import_item_set: () => null,
      },
      { championId: 103, lane: 'support' },
    );
    await screen.findByRole('button', { name: 'Import runes' });
    fireEvent.click(screen.getByRole('button', { name: 'ARAM' }));
    await waitFor(() => expect(fake.calls.at(-1)?.args).toEqual({ championId: 103, position: 'support', mode: 'aram' }));

    fireEvent.click(await screen.findByRole('button', { name: 'Import runes' }));
    await screen.findByText(NO_FREE_PAGE_TEXT);
    full = false;
    fireEvent.click(screen.getByRole('button', { name: 'Import runes' }));
    await screen.findByText('Rune page imported and selected.');
    expect(fake.calls.filter((call) => call.command === 'import_runes').at(-1)?.args).toMatchObject({ page: { name: 'Tarnwick · Ahri ARAM' } });
    fireEvent.click(screen.getByRole('button', { name: 'Import item set' }));
    await screen.findByText('Item set added. It shows in the in-game shop.');

    // The result lines belong to the build they were for.
    fireEvent.click(screen.getByRole('button', { name: 'Mid' }));
    await waitFor(() => expect(screen.queryByText('Rune page imported and selected.')).toBeNull());
    fireEvent.click(screen.getByRole('button', { name: '‹ All champions' }));
    fireEvent.click(screen.getByRole('button', { name: 'Zed' }));
    await waitFor(() => expect(fake.calls.at(-1)?.args).toEqual({ championId: 238, position: 'mid', mode: 'aram' }));
  });
});
