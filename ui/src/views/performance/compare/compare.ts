// The compare view's rules: the Riot ID typed, the recently compared
// players, and the figures set side by side.
import type { CompareSide, CompareStats, PerfPlayer, ProgressRow, StaticData } from '../../../api/types';
import { rolling_average } from '../../../shared/charts/series';
import { STORAGE_KEYS, read_json, write_json } from '../../../shared/storage';
import { position_label } from '../../../shared/tables';
import { filter_rows } from '../progress/progress';

export const RIOT_ID_FORMAT = 'Type the full Riot ID: Name#TAG';

// "Name#TAG" with a name of 1-32 and a tag of 1-8 characters, neither
// holding "#"; null for anything else.
export function read_riot_id(text: string): { gameName: string; tagLine: string } | null {
  const parts = text.trim().split('#');
  if (parts.length !== 2) return null;
  const [gameName, tagLine] = parts;
  const length = (s: string) => Array.from(s).length;
  if (length(gameName) < 1 || length(gameName) > 32 || length(tagLine) < 1 || length(tagLine) > 8) return null;
  return { gameName, tagLine };
}

const RECENT_LIMIT = 8;

function is_player(value: unknown): value is PerfPlayer {
  if (typeof value !== 'object' || value === null) return false;
  const entry = value as Record<string, unknown>;
  return typeof entry.puuid === 'string' && typeof entry.label === 'string' && typeof entry.platform === 'string';
}

// Newest first; entries that could not start a comparison (no text puuid,
// label or platform) and repeated players are dropped.
export function read_recent(): PerfPlayer[] {
  const stored = read_json<unknown[]>(STORAGE_KEYS.compareRecent, [], Array.isArray);
  const seen = new Set<string>();
  const players: PerfPlayer[] = [];
  for (const entry of stored) {
    if (!is_player(entry) || seen.has(entry.puuid)) continue;
    seen.add(entry.puuid);
    players.push({ platform: entry.platform, puuid: entry.puuid, label: entry.label });
  }
  return players.slice(0, RECENT_LIMIT);
}

export function remember_recent(list: readonly PerfPlayer[], player: PerfPlayer): PerfPlayer[] {
  const next = [player, ...list.filter((entry) => entry.puuid !== player.puuid)].slice(0, RECENT_LIMIT);
  write_json(STORAGE_KEYS.compareRecent, next);
  return next;
}

export const name_of = (label: string) => label.split('#')[0];

// What a side panel says under the name.
export function side_role_text(side: CompareSide, role: string): string {
  const chosen = position_label(role);
  if (chosen) return chosen;
  const most = side.roles.length > 0 ? position_label(side.roles[0].key) : '';
  return most ? `Mostly ${most}` : 'All roles';
}

export function side_need_text(side: CompareSide, who: string): string {
  return (
    `${who} ${Math.max(1, side.need - side.vexaGames)} more ranked games with a clear lane opponent for this ` +
    `selection (${side.vexaGames} of ${side.need}).`
  );
}

export function area_difference(mine: number, theirs: number): string {
  const d = Math.round(mine - theirs);
  return d > 0 ? `+${d}` : d < 0 ? `−${-d}` : '0';
}

// Every champion either side played, most combined games first.
export function champion_options(me: CompareSide, them: CompareSide, sd: StaticData) {
  const games = new Map<number, [number, number]>();
  for (const c of me.champions) games.set(c.key, [c.games, 0]);
  for (const c of them.champions) games.set(c.key, [games.get(c.key)?.[0] ?? 0, c.games]);
  return [...games.entries()]
    .sort((a, b) => b[1][0] + b[1][1] - (a[1][0] + a[1][1]))
    .map(([id, [mine, theirs]]) => ({
      id,
      label: `${sd.champions[String(id)]?.name ?? 'Champion'} (${mine} / ${theirs})`,
    }));
}

export interface StatLine {
  label: string;
  mine: string;
  theirs: string;
  better: 'mine' | 'theirs' | null;
}

const STAT_LINES: readonly {
  label: string;
  value: (s: CompareStats) => number;
  format: (v: number) => string;
  lowerBetter?: boolean;
}[] = [
  { label: 'CS/min', value: (s) => s.csMin, format: (v) => v.toFixed(1) },
  { label: 'Vision/min', value: (s) => s.visionMin, format: (v) => v.toFixed(2) },
  { label: 'Damage/min', value: (s) => s.dmgMin, format: (v) => v.toFixed(0) },
  { label: 'Deaths/game', value: (s) => s.deaths, format: (v) => v.toFixed(1), lowerBetter: true },
  { label: 'Kill participation', value: (s) => s.kp * 100, format: (v) => `${Math.round(v)}%` },
  { label: 'Win rate', value: (s) => s.winRate * 100, format: (v) => `${Math.round(v)}%` },
];

// The better side is marked only where the shown figures differ.
export function stat_lines(mine: CompareStats, theirs: CompareStats): StatLine[] {
  return STAT_LINES.map((line) => {
    const [a, b] = [line.value(mine), line.value(theirs)];
    const [shown_a, shown_b] = [line.format(a), line.format(b)];
    let better: StatLine['better'] = null;
    if (shown_a !== shown_b) better = (line.lowerBetter ? a < b : a > b) ? 'mine' : 'theirs';
    return { label: line.label, mine: shown_a, theirs: shown_b, better };
  });
}

export interface TrendLines {
  mine: (number | null)[];
  theirs: (number | null)[];
  tips: string[];
  length: number;
}

// Both players' 10-game rolling VEXA over the chosen role and champion, the
// shorter one led by gaps so both end at the newest game; none while either
// side has fewer than two averages.
export function trend_lines(
  meRows: readonly ProgressRow[],
  themRows: readonly ProgressRow[],
  role: string,
  champion: number,
): TrendLines | null {
  const line = (rows: readonly ProgressRow[]) =>
    rolling_average(filter_rows(rows, role, champion).map((row) => row.vexa?.overall ?? null));
  const mine = line(meRows);
  const theirs = line(themRows);
  const averages = (values: (number | null)[]) => values.filter((v) => v !== null).length;
  if (averages(mine) < 2 || averages(theirs) < 2) return null;
  const length = Math.max(mine.length, theirs.length);
  const pad = (values: (number | null)[]) => [...Array<null>(length - values.length).fill(null), ...values];
  const tips = Array.from({ length }, (_, i) => (i === length - 1 ? 'Newest game' : `${length - 1 - i} games ago`));
  return { mine: pad(mine), theirs: pad(theirs), tips, length };
}
