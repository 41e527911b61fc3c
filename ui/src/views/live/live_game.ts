// The live game's rules: the rows made from the spectator view and the game's
// own live data, whose row is the player's, the team order, the tips the
// panel is asked for, the build's lane and mode, and the active-game retries.
import type { ActiveGame, LivePlayer, LiveStats, StaticData } from '../../api/types';
import type { BuildReport } from '../../frame/frame_context';
import type { LiveTipsState, TipsInputs } from '../../shared/build/matchup_tips';
import { position_lane } from '../../shared/tables';

export const GAME_PHASES: ReadonlySet<string> = new Set(['GameStart', 'InProgress', 'Reconnect']);

export interface LiveRow {
  key: string;
  riotId: string;
  puuid: string;
  teamId: number;
  championId: number;
  spells: number[];
  keystone: number;
  subStyle: number;
  live: LivePlayer | null;
}

const same_id = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

function champion_by_key(sd: StaticData, key: string): number {
  const found = Object.entries(sd.champions).find(([, champion]) => same_id(champion.id, key));
  return found ? Number(found[0]) : 0;
}

// The spectator's participants with their live data; without a spectator
// view, the live data's players alone, champions matched by key.
export function live_rows(sd: StaticData, game: ActiveGame | null, stats: LiveStats | null): LiveRow[] {
  const players = stats?.players ?? [];
  if (game) {
    return game.participants.map((p, n) => ({
      key: `a${n}`,
      riotId: p.riotId,
      puuid: p.puuid,
      teamId: p.teamId,
      championId: p.championId,
      spells: p.spells,
      keystone: p.keystone,
      subStyle: p.subStyle,
      live: players.find((player) => same_id(player.riotId, p.riotId)) ?? null,
    }));
  }
  return players.map((player, n) => ({
    key: `l${n}`,
    riotId: player.riotId,
    puuid: '',
    teamId: player.teamId,
    championId: champion_by_key(sd, player.championKey),
    spells: [],
    keystone: 0,
    subStyle: 0,
    live: player,
  }));
}

export function my_row(rows: readonly LiveRow[], puuid: string, stats: LiveStats | null): LiveRow | null {
  const by_puuid = puuid !== '' ? rows.find((row) => row.puuid === puuid) : undefined;
  if (by_puuid) return by_puuid;
  if (!stats) return null;
  return rows.find((row) => same_id(row.riotId, stats.myRiotId)) ?? null;
}

// The player's team first, then the other; rows of any other team are left out.
export function team_order(me: LiveRow | null): [number, number] {
  const mine = me?.teamId === 200 ? 200 : 100;
  return [mine, mine === 100 ? 200 : 100];
}

const QUEUE_MODES: ReadonlyMap<number, string> = new Map([
  [450, 'aram'],
  [2400, 'aram'],
  [720, 'aram'],
  [440, 'flex'],
  [900, 'urf'],
  [1900, 'urf'],
  [1300, 'nexus_blitz'],
]);

export function queue_mode(queueId: number): string {
  return QUEUE_MODES.get(queueId) ?? 'ranked';
}

export interface BuildTarget {
  lane: string | null; // null: the champion's usual lane is to be found
  mode: string;
}

export function build_target(report: BuildReport | undefined, me: LiveRow | null, game: ActiveGame | null): BuildTarget {
  return {
    lane: report?.lane ?? position_lane(me?.live?.position ?? ''),
    mode: report?.mode ?? (game ? queue_mode(game.queueId) : 'ranked'),
  };
}

export function team_kills(rows: readonly LiveRow[], teamId: number): number {
  return rows.filter((row) => row.teamId === teamId).reduce((sum, row) => sum + (row.live?.kills ?? 0), 0);
}

export function tips_inputs(rows: readonly LiveRow[], me: LiveRow, stats: LiveStats | null, report: BuildReport | undefined): TipsInputs {
  const enemies = rows.filter((row) => row.teamId !== me.teamId && (row.teamId === 100 || row.teamId === 200));
  let live: LiveTipsState | null = null;
  if (stats && me.live) {
    live = {
      myItems: me.live.items,
      gold: stats.myGold,
      enemies: enemies
        .filter((row) => row.live && row.championId > 0)
        .map((row) => ({
          championId: row.championId,
          items: row.live?.items ?? [],
          kills: row.live?.kills ?? 0,
          deaths: row.live?.deaths ?? 0,
          assists: row.live?.assists ?? 0,
          level: row.live?.level ?? 0,
        })),
    };
  }
  const keystone = report?.keystone ?? (me.keystone || stats?.myKeystone || 0);
  return {
    championId: me.championId,
    myLane: report?.lane ?? position_lane(me.live?.position ?? ''),
    enemies: enemies.map((row) => row.championId).filter((id) => id > 0),
    laneOpponent: null,
    keystone: keystone > 0 ? keystone : null,
    buildItems: report?.items ?? [],
    live,
  };
}

export const ACTIVE_GAME_TRIES = 8;
export const ACTIVE_GAME_RETRY_MS = 10_000;

export type ActiveGameOutcome = { game: ActiveGame } | { error: unknown } | { notFound: true };

// Asks for the active game until the spectator view has it: "NOT_FOUND" is
// what the start of every game answers, so it is asked again after a wait, at
// most eight times in all. wait resolves false when the screen was left.
export async function find_active_game(ask: () => Promise<ActiveGame>, wait: (ms: number) => Promise<boolean>): Promise<ActiveGameOutcome | null> {
  for (let tries = 1; ; tries++) {
    try {
      return { game: await ask() };
    } catch (failure) {
      if (failure !== 'NOT_FOUND') return { error: failure };
      if (tries >= ACTIVE_GAME_TRIES) return { notFound: true };
    }
    if (!(await wait(ACTIVE_GAME_RETRY_MS))) return null;
  }
}
