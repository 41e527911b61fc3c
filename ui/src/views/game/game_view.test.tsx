import { act, configure, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import type { GameView } from '../../api/types';
import { fake_back_end_per_test } from '../../test/fake_back_end';
import type { IpcHandler } from '../../test/fake_ipc';
import { render_in_frame, test_frame } from '../../test/frame_fixture';
import { match } from '../../test/match_fixture';
import GameViewTab from './game_view';

configure({ asyncUtilTimeout: 15_000 });

const back_end = fake_back_end_per_test();
afterEach(() => {
  vi.useRealTimers();
});

const target = { matchId: 'EUW1_7', platform: 'euw1', puuid: 'me' };
const view = (extra = {}): GameView => ({
  summary: match('EUW1_7', Date.now(), { win: true }, extra),
  gameVexa: { vexa: null, note: 'Not enough lane data.', versus: '', opponentChampion: null, selfVexa: null, selfBaseline: '', selfGames: 0 },
  augments: {},
});

async function open(postGame: boolean, handlers: Record<string, IpcHandler>) {
  const ipc = await back_end.start(handlers);
  render_in_frame(<GameViewTab />, test_frame({ game: { ...target, postGame } }));
  return ipc;
}

// Waits on real time while setTimeout is faked (the fake back end answers
// over a real socket).
async function until(done: () => boolean) {
  const deadline = Date.now() + 15_000;
  while (!done()) {
    if (Date.now() > deadline) throw new Error('condition not met in time');
    await act(() => new Promise<void>((resolve) => setImmediate(resolve)));
  }
}

describe('the game view', { timeout: 30_000 }, () => {
  it('after a game asks at 0, 20, 40, 60 and 120 seconds, then says the match is not available', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const fake = await open(true, {
      get_game: () => {
        throw 'NOT_FOUND';
      },
    });
    for (const [wait, calls] of [[0, 1], [20_000, 2], [20_000, 3], [20_000, 4], [60_000, 5]] as const) {
      if (wait > 0) {
        await act(() => vi.advanceTimersByTimeAsync(wait - 1));
        expect(fake.count('get_game')).toBe(calls - 1);
        await act(() => vi.advanceTimersByTimeAsync(1));
      }
      await until(() => fake.count('get_game') === calls);
      if (calls < 5) await until(() => screen.queryByText(/Waiting for Riot to publish this match/) !== null);
    }
    await until(() => screen.queryByText("Match data isn't available yet.") !== null);
    await act(() => vi.advanceTimersByTimeAsync(600_000));
    expect(fake.count('get_game')).toBe(5);
  });

  it('opened from the history shows the unavailable panel at once; Refresh shows the game once published', async () => {
    let published = false;
    const fake = await open(false, {
      get_game: () => {
        if (!published) throw 'NOT_FOUND';
        return view({ remake: true });
      },
    });
    await screen.findByText("Match data isn't available yet.");
    published = true;
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    // A remake: the banner and the scoreboard, no tabs and no damage request.
    await screen.findAllByText('Remake');
    expect(screen.queryByRole('tab')).toBeNull();
    expect(screen.getByText('Not enough lane data.')).toBeTruthy();
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(fake.count('get_game_damage')).toBe(0);
    expect(fake.count('get_game')).toBe(2);
  });

  it('shows a timeline failure in place and asks again from the damage tab', async () => {
    let fail = true;
    const fake = await open(false, {
      get_game: () => view(),
      get_game_bench: () => null,
      get_ranks: () => [],
      get_game_damage: () => {
        if (fail) throw 'SERVER_UNREACHABLE';
        return { damage: { taken: null, dealt: null }, elder: [0, 0], note: null };
      },
    });
    await screen.findAllByText("Couldn't load the timeline.");
    fireEvent.click(screen.getByRole('tab', { name: 'Damage taken' }));
    expect(screen.getByText("Can't reach the Tarnwick server.")).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await screen.findByText('No deaths this game.');
    await waitFor(() => expect(fake.count('get_game_damage')).toBe(2));
  });

  it('says when the player is not in the game', async () => {
    await open(false, { get_game: () => ({ ...view(), summary: match('EUW1_7', 0, null) }) });
    await screen.findByText("This player isn't in this game.");
  });
});
