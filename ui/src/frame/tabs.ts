// The application body's tabs, in navigation order, and the game view, which
// has no button of its own.
import type { LcuStatus } from '../api/types';

export type TabKey = 'profile' | 'performance' | 'champselect' | 'live' | 'champions' | 'tierlist' | 'settings' | 'about';
export type ViewKey = TabKey | 'game';

export const TABS: readonly { key: TabKey; label: string }[] = [
  { key: 'profile', label: 'Profile' },
  { key: 'performance', label: 'Performance' },
  { key: 'champselect', label: 'Champ Select' },
  { key: 'live', label: 'Live Game' },
  { key: 'champions', label: 'Champions' },
  { key: 'tierlist', label: 'Tier List' },
  { key: 'settings', label: 'Settings' },
  { key: 'about', label: 'About' },
];

// Used until the first answer of lcu_status.
export const DEFAULT_CLIENT_STATUS: LcuStatus = {
  connected: false,
  phase: '',
  champSelect: null,
  gameMode: '',
  queueId: 0,
  swiftplay: null,
  endedGameId: 0,
};

const PHASE_LABELS: Record<string, string> = {
  None: 'Client open',
  Lobby: 'In lobby',
  Matchmaking: 'In queue',
  ReadyCheck: 'Match found',
  ChampSelect: 'Champ select',
  GameStart: 'Loading game',
  InProgress: 'In game',
  Reconnect: 'Reconnect',
  WaitingForStats: 'Post-game',
  PreEndOfGame: 'Post-game',
  EndOfGame: 'Post-game',
};

export function phase_label(status: LcuStatus): string {
  if (!status.connected) return 'League client closed';
  return PHASE_LABELS[status.phase] ?? 'Client open';
}
