// The automatic tab switches that follow the League client: champion select
// (also a Swiftplay lobby with a champion picked) opens Champ Select, a game
// opens Live Game, and each returns to the tab that was open before when it
// ends. Pure: the body feeds it every client status.
import type { LcuStatus } from '../api/types';
import type { ViewKey } from './tabs';

const LOBBY_PHASES = new Set(['Lobby', 'Matchmaking', 'ReadyCheck']);
const GAME_PHASES = new Set(['GameStart', 'InProgress', 'Reconnect']);

export function champ_select_on(status: LcuStatus): boolean {
  if (status.phase === 'ChampSelect') return true;
  return LOBBY_PHASES.has(status.phase) && (status.swiftplay?.slots ?? []).some((slot) => slot.championId > 0);
}

export function game_on(status: LcuStatus): boolean {
  return GAME_PHASES.has(status.phase);
}

export interface SwitchState {
  view: ViewKey;
  champSelectOn: boolean;
  gameOn: boolean;
  beforeChampSelect: ViewKey | null;
  beforeGame: ViewKey | null;
  phase: string;
  endedGameId: number;
}

export function initial_switch_state(view: ViewKey): SwitchState {
  return { view, champSelectOn: false, gameOn: false, beforeChampSelect: null, beforeGame: null, phase: '', endedGameId: 0 };
}

export interface SwitchOutcome {
  state: SwitchState;
  // A game that just ended (its id), to open in post-game mode.
  endedGame: number | null;
  // The phase has just become EndOfGame: time to refresh the player's data.
  endOfGame: boolean;
}

export function on_client_status(previous: SwitchState, status: LcuStatus): SwitchOutcome {
  const state = { ...previous, phase: status.phase, endedGameId: status.endedGameId };

  const champ = champ_select_on(status);
  if (champ && !previous.champSelectOn) {
    if (state.view !== 'champselect') state.beforeChampSelect = state.view;
    state.view = 'champselect';
  } else if (!champ && previous.champSelectOn && state.view === 'champselect' && state.beforeChampSelect) {
    state.view = state.beforeChampSelect;
  }
  state.champSelectOn = champ;

  const game = game_on(status);
  if (game && !previous.gameOn) {
    // Straight from champion select, the tab before it is the one to return to.
    state.beforeGame = state.view === 'champselect' ? state.beforeChampSelect : state.view;
    state.view = 'live';
  } else if (!game && previous.gameOn && state.view === 'live' && state.beforeGame) {
    state.view = state.beforeGame;
  }
  state.gameOn = game;

  const endedGame = status.endedGameId !== 0 && status.endedGameId !== previous.endedGameId ? status.endedGameId : null;
  const endOfGame = status.phase === 'EndOfGame' && previous.phase !== 'EndOfGame';
  return { state, endedGame, endOfGame };
}
