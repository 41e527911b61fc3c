import { describe, expect, it } from 'vitest';

import type { LcuStatus } from '../api/types';
import { type SwitchState, initial_switch_state, on_client_status } from './tab_switches';
import { DEFAULT_CLIENT_STATUS, type ViewKey, phase_label } from './tabs';

function status(phase: string, extra: Partial<LcuStatus> = {}): LcuStatus {
  return { ...DEFAULT_CLIENT_STATUS, connected: true, phase, ...extra };
}

const swiftplay = (championId: number): LcuStatus['swiftplay'] => ({
  queueId: 480,
  slots: [{ index: 0, championId, position: 'MIDDLE', perkIds: [], spells: [] }],
});

// Feeds the statuses in order; a view in the list stands for the user
// pressing that tab before the next status.
function run(start: ViewKey, steps: (LcuStatus | ViewKey)[]): SwitchState {
  let state = initial_switch_state(start);
  for (const step of steps) {
    state = typeof step === 'string' ? { ...state, view: step } : on_client_status(state, step).state;
  }
  return state;
}

describe('automatic tab switches', () => {
  it.each<[string, ViewKey, (LcuStatus | ViewKey)[], ViewKey]>([
    ['champion select opens Champ Select', 'tierlist', [status('Lobby'), status('ChampSelect')], 'champselect'],
    ['and its end returns', 'tierlist', [status('ChampSelect'), status('Lobby')], 'tierlist'],
    ['a game opens Live Game', 'profile', [status('InProgress')], 'live'],
    ['a Swiftplay pick opens Champ Select in the lobby', 'about', [status('Lobby', { swiftplay: swiftplay(103) })], 'champselect'],
    ['a Swiftplay lobby without a pick does not', 'about', [status('Lobby', { swiftplay: swiftplay(0) })], 'about'],
    [
      'after select and game, the tab before champion select returns',
      'performance',
      [status('ChampSelect'), status('GameStart'), status('InProgress'), status('EndOfGame')],
      'performance',
    ],
    ['a tab the user chose stays', 'profile', [status('ChampSelect'), 'settings', status('Lobby')], 'settings'],
    ['a game left from another tab stays there', 'profile', [status('InProgress'), 'champions', status('EndOfGame')], 'champions'],
    ['reconnect counts as a game', 'profile', [status('Reconnect')], 'live'],
  ])('%s', (_case, start, steps, expected) => {
    expect(run(start, steps).view).toBe(expected);
  });

  it('reports a game that just ended once, and the start of the post-game phase', () => {
    let state = initial_switch_state('profile');
    const first = on_client_status(state, status('EndOfGame', { endedGameId: 77 }));
    expect(first.endedGame).toBe(77);
    expect(first.endOfGame).toBe(true);
    state = first.state;
    const again = on_client_status(state, status('EndOfGame', { endedGameId: 77 }));
    expect(again.endedGame).toBeNull();
    expect(again.endOfGame).toBe(false);
    expect(on_client_status(again.state, status('Lobby')).endedGame).toBeNull();
  });

  it('labels the client phase', () => {
    expect(phase_label(DEFAULT_CLIENT_STATUS)).toBe('League client closed');
    expect(phase_label(status('Matchmaking'))).toBe('In queue');
    expect(phase_label(status('PreEndOfGame'))).toBe('Post-game');
    expect(phase_label(status('Something'))).toBe('Client open');
  });
});
