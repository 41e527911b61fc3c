// What the frame hands every view: who is shown, the static data, the League
// client's status, and the ways to open a player or a game.
import { createContext, useContext } from 'react';

import type { Account, LcuStatus, PerfPlayer, Settings, StaticData } from '../api/types';

// The player a view shows; label "Name#TAG".
export interface PlayerTarget {
  puuid: string;
  platform: string;
  label: string;
}

export interface GameTarget {
  matchId: string;
  platform: string;
  puuid: string;
}

export interface OpenGame extends GameTarget {
  postGame: boolean;
}

// The champion and lane a Tier List row opens in the Champions tab.
export interface TierSelection {
  championId: number;
  lane: string;
}

// The build last shown for a champion, for the live game.
export interface BuildReport {
  championId: number;
  lane: string;
  mode: string;
  keystone: number | null;
  items: number[]; // core, then boots, then the first 4th-item option
}

export interface FrameApi {
  account: Account | null;
  settings: Settings | null;
  identity: PlayerTarget | null;
  viewed: PlayerTarget | null;
  staticData: StaticData | null;
  client: LcuStatus;
  game: OpenGame | null;
  // Bumped by every player-data refresh so the Profile view loads afresh.
  profileRound: number;
  perfPlayer: PerfPlayer | null;
  tierSelection: TierSelection | null;
  // The last build report of each champion shown this run.
  buildReports: ReadonlyMap<number, BuildReport>;
  openPlayer: (riotId: string) => void;
  // Opens the Profile tab on the signed-in player, as its button does.
  openProfile: () => void;
  // Shows a player already looked up (the Profile tab's search).
  showPlayer: (player: PlayerTarget) => void;
  // Opens the Performance tab for another player.
  viewPerformance: (player: PlayerTarget) => void;
  // Empties the player-data caches and draws the Profile view afresh.
  refreshPlayerData: () => void;
  // Signs out through the command layer and returns to the welcome card.
  signOut: () => void;
  openGame: (target: GameTarget, postGame: boolean) => void;
  backFromGame: () => void;
  adoptSettings: (settings: Settings) => void;
  setPerfPlayer: (player: PerfPlayer | null) => void;
  // Opens the Champions tab on a champion's build in a lane.
  openChampion: (selection: TierSelection) => void;
  reportBuild: (report: BuildReport) => void;
}

export const FrameContext = createContext<FrameApi | null>(null);

export function useFrame(): FrameApi {
  const frame = useContext(FrameContext);
  if (!frame) throw new Error('useFrame is used outside the application body');
  return frame;
}

export function identity_target(settings: Settings | null): PlayerTarget | null {
  if (!settings?.puuid) return null;
  return { puuid: settings.puuid, platform: settings.platform, label: `${settings.gameName}#${settings.tagLine}` };
}

export function same_player(a: PlayerTarget | null, b: PlayerTarget | null): boolean {
  return a !== null && b !== null && a.puuid === b.puuid && a.platform === b.platform;
}
