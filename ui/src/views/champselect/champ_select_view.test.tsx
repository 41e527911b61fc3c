import { act, configure, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';

import type { ChampSelect, LcuStatus, TeamMember } from '../../api/types';
import { DEFAULT_CLIENT_STATUS } from '../../frame/tabs';
import { BUILD_STATIC, build } from '../../test/build_fixture';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import { type IpcHandler, gate } from '../../test/fake_ipc';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import ChampSelectView from './champ_select_view';

configure({ asyncUtilTimeout: 10_000 });

const back_end = fake_back_end_per_test();

const member = (cellId: number, championId: number, extra: Partial<TeamMember> = {}): TeamMember => ({
  cellId,
  championId,
  hovering: false,
  position: '',
  puuid: `p${cellId}`,
  name: '',
  isMe: false,
  ...extra,
});

function status(select: Partial<ChampSelect>, extra: Partial<LcuStatus> = {}): LcuStatus {
  return {
    ...DEFAULT_CLIENT_STATUS,
    connected: true,
    phase: 'ChampSelect',
    gameMode: 'CLASSIC',
    queueId: 420,
    champSelect: {
      myChampion: 103,
      myPosition: 'middle',
      locked: false,
      myTeam: [member(0, 103, { isMe: true, position: 'middle' })],
      theirTeam: [],
      bans: [],
      ...select,
    },
    ...extra,
  };
}

const answers: Record<string, IpcHandler> = {
  get_build: (args) => build({ position: String(args.position), mode: String(args.mode) }),
  get_lane_meta: () => [],
  get_matchup_tips: () => ({ class: 'ap', classReason: '', tips: [] }),
  import_runes: () => null,
  apply_champ_select_spells: () => null,
  import_item_set: () => null,
};

async function open(client: LcuStatus, handlers: Record<string, IpcHandler> = {}) {
  const ipc = await back_end.start({ ...answers, ...handlers });
  const view = render_in_frame(<ChampSelectView />, test_frame({ client, staticData: BUILD_STATIC }));
  return { fake: ipc, ...view };
}

describe('the champion-select view', { timeout: 30_000 }, () => {
  it.each([
    [{ ...DEFAULT_CLIENT_STATUS }, "The League client isn't running. This screen opens by itself when champ select starts."],
    [
      { ...DEFAULT_CLIENT_STATUS, connected: true, phase: 'Lobby' },
      'Not in champ select. This screen opens by itself when champ select starts, or in a Swiftplay lobby once you pick your champions.',
    ],
  ])('outside champion select says why', async (client, text) => {
    await open(client);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it('waits for the lock-in, or loads at once when a lane chip is picked', async () => {
    const { fake } = await open(status({}));
    expect(screen.getByText('Mid · Hovering')).toBeTruthy();
    expect(screen.getByText('The build loads when you lock in.')).toBeTruthy();
    expect(fake.count('get_build')).toBe(0);
    fireEvent.click(within(screen.getByRole('group', { name: 'Lane' })).getByRole('button', { name: 'Top' }));
    await screen.findByRole('button', { name: 'Apply to lobby' });
    expect(fake.calls.find((call) => call.command === 'get_build')?.args).toEqual({ championId: 103, position: 'top', mode: 'ranked' });
  });

  it('drops the build of a lane no longer chosen', async () => {
    const slow = gate<unknown>();
    const { fake } = await open(status({ locked: true }), {
      get_build: (args) => (args.position === 'mid' ? slow.promise : build({ position: String(args.position) })),
    });
    await waitFor(() => expect(fake.count('get_build')).toBe(1));
    fireEvent.click(screen.getByRole('button', { name: 'Support' }));
    await screen.findByRole('button', { name: 'Apply to lobby' });
    await act(async () => slow.open(build({ position: 'mid' })));
    fireEvent.click(screen.getByRole('button', { name: 'Apply to lobby' }));
    await screen.findByText('Applied: runes, spells, item set. Rune page: Tarnwick · Ahri Support.');
  });

  it('in ARAM: Mayhem shows no runes and applies none', async () => {
    const { fake } = await open(status({ locked: true }, { queueId: 2400, gameMode: 'KIWI' }));
    await screen.findByRole('button', { name: 'Apply to lobby' });
    expect(screen.getByText('ARAM')).toBeTruthy();
    expect(screen.queryByText('Runes')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Apply to lobby' }));
    await screen.findByText('Applied: spells, item set.');
    expect(fake.count('import_runes')).toBe(0);
  });

  it('keeps the apply preferences, and a failed build leaves the shown one in place', async () => {
    window.localStorage.setItem('tarnwick.apply.champselect', JSON.stringify({ spells: false, items: 'no' }));
    await open(status({ locked: true }), {
      get_build: (args) => {
        if (args.position === 'jungle') throw 'op.gg: busy';
        return build();
      },
    });
    const spells = await screen.findByRole('checkbox', { name: 'Summoner spells' });
    expect((spells as HTMLInputElement).checked).toBe(false);
    expect((screen.getByRole('checkbox', { name: 'Item set' }) as HTMLInputElement).checked).toBe(true);
    expect(screen.getByRole('button', { name: 'Apply to lobby' }).title).toBe('Applies runes, item set to this champion');
    fireEvent.click(spells);
    expect(JSON.parse(window.localStorage.getItem('tarnwick.apply.champselect') ?? '')).toEqual({ spells: true, items: true });

    fireEvent.click(screen.getByRole('button', { name: 'Jungle' }));
    await screen.findByText('op.gg: busy');
    expect(screen.getByRole('button', { name: 'Apply to lobby' })).toBeTruthy();
  });

  it('lists both teams with teammates ranks, and asks tips only for locked enemies', async () => {
    const { fake } = await open(
      status({
        myTeam: [
          member(0, 103, { isMe: true, position: 'middle' }),
          member(1, 86, { name: 'Gar#EUW', position: 'top' }),
          member(2, 99, { position: 'utility' }),
        ],
        theirTeam: [member(5, 238, { position: 'middle' }), member(6, 145, { hovering: true, position: 'bottom' })],
        bans: [266],
      }),
      {
        lookup_player: () => ({ puuid: 'gar', gameName: 'Gar', tagLine: 'EUW' }),
        get_ranks: () => [{ queue: 'RANKED_SOLO_5x5', tier: 'GOLD', division: 'II', lp: 10, wins: 30, losses: 20 }],
      },
    );
    const mine = screen.getByText('Your team').closest('section') as HTMLElement;
    expect(within(mine).getByText('You')).toBeTruthy();
    expect(within(mine).getByText('Lux')).toBeTruthy(); // a hidden name shows the champion, and no rank
    await within(mine).findByText('Gold II · 60%');
    expect(fake.count('get_ranks')).toBe(1);
    expect(screen.getByText('Bans')).toBeTruthy();

    await waitFor(() => expect(fake.count('get_matchup_tips')).toBe(1));
    expect(fake.calls.find((call) => call.command === 'get_matchup_tips')?.args).toEqual({
      championId: 103,
      enemies: [238],
      laneOpponent: 238,
      keystone: null,
      buildItems: [],
      live: null,
    });
    await screen.findByText('No item changes suggested against these enemies right now.');

    fireEvent.click(screen.getByRole('checkbox', { name: 'Show ranks' }));
    expect(within(mine).queryByText('Gold II · 60%')).toBeNull();
    expect(window.localStorage.getItem('tarnwick.showTeammateRanks')).toBe('0');
  });
});
