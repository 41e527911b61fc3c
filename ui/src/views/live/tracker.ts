// The stat tracker's rules: the four statistics it can follow, their live
// values, the player's own baseline from the performance report, the change
// against it, and the tracked list kept per player.
import type { LivePlayer, Report } from '../../api/types';
import { STORAGE_KEYS, read_json, write_json } from '../../shared/storage';
import { position_label } from '../../shared/tables';

export type StatKey = 'csMin' | 'visionMin' | 'kda' | 'kp';

export const TRACKER_STATS: readonly { key: StatKey; label: string }[] = [
  { key: 'csMin', label: 'CS/min' },
  { key: 'visionMin', label: 'Vision/min' },
  { key: 'kda', label: 'KDA' },
  { key: 'kp', label: 'Kill participation' },
];

const TABLE_ORDER: readonly StatKey[] = TRACKER_STATS.map((stat) => stat.key);

export type StatValues = Record<StatKey, number | null>;

// Per-minute values only from the first full minute; kill participation only
// once the team has kills.
export function live_values(me: LivePlayer, gameTime: number, teamKills: number): StatValues {
  const minutes = gameTime / 60;
  const per_minute = (value: number) => (minutes >= 1 ? value / minutes : null);
  return {
    csMin: per_minute(me.cs),
    visionMin: per_minute(me.wardScore),
    kda: (me.kills + me.assists) / Math.max(1, me.deaths),
    kp: teamKills > 0 ? (me.kills + me.assists) / teamKills : null,
  };
}

export function format_stat(key: StatKey, value: number | null): string {
  if (value === null || !Number.isFinite(value)) return '–';
  switch (key) {
    case 'csMin':
      return value.toFixed(1);
    case 'kp':
      return `${Math.round(value * 100)}%`;
    default:
      return value.toFixed(2);
  }
}

export interface Change {
  text: string;
  tone: 'teal' | 'coral' | 'muted';
}

export function change(now: number | null, base: number | null): Change {
  if (now === null || base === null || !(base > 0)) return { text: '–', tone: 'muted' };
  const pct = Math.round(((now - base) / base) * 100);
  if (pct > 0) return { text: `+${pct}%`, tone: 'teal' };
  if (pct < 0) return { text: `${pct}%`, tone: 'coral' };
  return { text: '0%', tone: 'muted' };
}

export interface Baseline {
  label: string;
  games: number;
  values: StatValues;
  rank: number | null; // op.gg's KDA at the player's tier
}

const lower_position = (position: string) => (position_label(position) || position).toLowerCase();

// The player's own numbers to compare with: this champion in this position,
// else this champion's most played card, else the average of the position.
export function baseline(report: Report, championId: number, championName: string, position: string): Baseline | null {
  const same_role = (role: string) => position !== '' && role.toUpperCase() === position.toUpperCase();
  const mine = report.cards.filter((card) => card.championId === championId);
  const card = mine.find((entry) => same_role(entry.role)) ?? [...mine].sort((a, b) => b.stats.games - a.stats.games)[0];
  if (card) {
    const { stats } = card;
    return {
      label: `${championName} ${lower_position(card.role)}`,
      games: stats.games,
      values: { csMin: stats.csMin, visionMin: stats.visionMin, kda: stats.kda, kp: stats.kp },
      rank: card.bench?.kda ?? null,
    };
  }
  const cards = report.cards.filter((entry) => same_role(entry.role));
  const games = cards.reduce((sum, entry) => sum + entry.stats.games, 0);
  if (games === 0) return null;
  const mean = (key: StatKey) => cards.reduce((sum, entry) => sum + entry.stats[key] * entry.stats.games, 0) / games;
  return {
    label: `your ${lower_position(position)} average`,
    games,
    values: { csMin: mean('csMin'), visionMin: mean('visionMin'), kda: mean('kda'), kp: mean('kp') },
    rank: null,
  };
}

export function tier_word(tier: string): string {
  return tier.charAt(0).toUpperCase() + tier.slice(1).toLowerCase();
}

export function read_tracked(puuid: string): StatKey[] {
  const stored = read_json<unknown[]>(STORAGE_KEYS.liveTracker(puuid), [], (value): value is unknown[] => Array.isArray(value));
  return TABLE_ORDER.filter((key) => stored.includes(key));
}

export function write_tracked(puuid: string, keys: readonly StatKey[]): void {
  write_json(
    STORAGE_KEYS.liveTracker(puuid),
    TABLE_ORDER.filter((key) => keys.includes(key)),
  );
}
