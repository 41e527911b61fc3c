// The Progress sub-tab's arithmetic over the signed-in player's ranked games
// (rows oldest first): filters, range, hover texts, patch marks, the area
// summary and the statistic heads.
import type { ProgressRow, StaticData } from '../../../api/types';
import type { ChartMarker } from '../../../shared/charts/line_chart';
import { ROLLING_WINDOW, halves, rolling_average } from '../../../shared/charts/series';
import { position_label } from '../../../shared/tables';
import { short_date } from './rank';

export const AREAS: readonly { key: string; name: string }[] = [
  { key: 'fighting', name: 'Fighting' },
  { key: 'farming', name: 'Farming' },
  { key: 'vision', name: 'Vision' },
  { key: 'aggression', name: 'Aggression' },
  { key: 'survival', name: 'Survival' },
  { key: 'teamplay', name: 'Teamplay' },
  { key: 'consistency', name: 'Consistency' },
  { key: 'composure', name: 'Composure' },
];

export const RANGES: readonly { label: string; count: number | null }[] = [
  { label: 'Last 20', count: 20 },
  { label: 'Last 50', count: 50 },
  { label: 'Last 100', count: 100 },
  { label: 'All loaded', count: null },
];
export const DEFAULT_RANGE = 'Last 50';


export function filter_rows(rows: readonly ProgressRow[], role: string, champion: number): ProgressRow[] {
  return rows.filter((row) => (role === '' || row.role === role) && (champion === 0 || row.championId === champion));
}

export function last_of<T>(list: readonly T[], count: number | null): T[] {
  return count === null ? [...list] : list.slice(Math.max(0, list.length - count));
}

export const champion_name = (sd: StaticData, id: number) => sd.champions[String(id)]?.name ?? null;

// The champions of the chosen role's rows, most games first.
export function champion_choices(rows: readonly ProgressRow[], role: string, sd: StaticData) {
  const games = new Map<number, number>();
  for (const row of rows) if (role === '' || row.role === role) games.set(row.championId, (games.get(row.championId) ?? 0) + 1);
  return [...games.entries()]
    .sort((a, b) => b[1] - a[1])
    .map(([id, count]) => ({ id, label: `${champion_name(sd, id) ?? 'Champion'} (${count})` }));
}

export function game_tip(row: ProgressRow, sd: StaticData): string {
  const role = position_label(row.role);
  return (
    `${short_date(row.created)} · ${champion_name(sd, row.championId) ?? 'Champion'}${role ? ` ${role}` : ''}` +
    ` · ${row.win ? 'Win' : 'Loss'}${row.patch ? ` · ${row.patch}` : ''}`
  );
}

export function patch_markers(rows: readonly ProgressRow[]): ChartMarker[] {
  const markers: ChartMarker[] = [];
  for (let i = 1; i < rows.length; i++) {
    const [old, now] = [rows[i - 1].patch, rows[i].patch];
    if (old && now && old !== now) markers.push({ index: i, label: `Patch ${now} (from ${old})` });
  }
  return markers;
}

export function x_labels(rows: readonly ProgressRow[]): [string, string] | undefined {
  if (rows.length === 0) return undefined;
  return [short_date(rows[0].created), short_date(rows[rows.length - 1].created)];
}

// The rolling average over every filtered row, cut to the range's last
// `shown`, so the line starts at the range's first game when earlier games
// fill the window.
export function range_average(values: readonly (number | null)[], shown: number): (number | null)[] {
  return last_of(rolling_average(values), shown);
}

// A game's overall index (area null) or one area's score.
export function index_value(row: ProgressRow, area: number | null): number | null {
  if (!row.vexa) return null;
  const value = area === null ? row.vexa.overall : (row.vexa.areas[area] ?? null);
  return value !== null && Number.isFinite(value) ? value : null;
}

export function need_sentence(have: number, noun: string): string {
  return `Needs ${ROLLING_WINDOW - have} more ${noun} in this range (${have} of ${ROLLING_WINDOW}).`;
}

const present = (values: readonly (number | null)[]) => values.filter((v): v is number => v !== null && Number.isFinite(v));

// "Biggest improvement: Vision (+6) · Biggest drop: Farming (−3) · newest
// 10 vs. oldest 10 games in range", over the range's games with an index.
export function area_summary(rows: readonly ProgressRow[]): string | null {
  const indexed = rows.filter((row) => row.vexa !== null);
  if (indexed.length < ROLLING_WINDOW) return null;
  const changes = AREAS.map((_, area) => {
    const h = halves(present(indexed.map((row) => index_value(row, area))));
    return h ? Math.round(h.recent - h.old) : 0;
  });
  let best = 0;
  let worst = 0;
  changes.forEach((d, area) => {
    if (d > changes[best]) best = area;
    if (d < changes[worst]) worst = area;
  });
  const k = Math.min(ROLLING_WINDOW, Math.floor(indexed.length / 2));
  const gain = changes[best] > 0 ? `Biggest improvement: ${AREAS[best].name} (+${changes[best]})` : 'No area improved';
  const drop = changes[worst] < 0 ? `Biggest drop: ${AREAS[worst].name} (−${-changes[worst]})` : 'no area dropped';
  return `${gain} · ${drop} · newest ${k} vs. oldest ${k} games in range`;
}

export interface StatChart {
  label: string;
  value: (row: ProgressRow) => number | null;
  format: (value: number) => string;
  points: boolean; // the change in points, else in percent
  lowerBetter?: boolean;
  averageOnly?: boolean;
}

const whole_percent = (value: number) => `${Math.round(value)}%`;

export const STAT_CHARTS: readonly StatChart[] = [
  { label: 'CS/min', value: (r) => r.csMin, format: (v) => v.toFixed(1), points: false },
  { label: 'Vision/min', value: (r) => r.visionMin, format: (v) => v.toFixed(2), points: false },
  { label: 'Damage/min', value: (r) => r.dmgMin, format: (v) => v.toFixed(0), points: false },
  { label: 'Deaths', value: (r) => r.deaths, format: (v) => v.toFixed(1), points: false, lowerBetter: true },
  { label: 'Kill participation', value: (r) => (r.kp === null ? null : r.kp * 100), format: whole_percent, points: true },
  { label: 'Win rate', value: (r) => (r.win ? 100 : 0), format: whole_percent, points: true, averageOnly: true },
];

export interface StatHead {
  mean: string;
  change: string;
  tone: 'teal' | 'coral' | 'muted';
}

// The mean over the range and the change of its newest games against its
// oldest ones.
export function stat_head(chart: StatChart, values: readonly (number | null)[]): StatHead {
  const known = present(values);
  const mean = known.length ? known.reduce((a, b) => a + b, 0) / known.length : 0;
  const h = halves(known);
  let change: number | null = null;
  if (h) change = chart.points ? h.recent - h.old : h.old === 0 ? null : ((h.recent - h.old) / Math.abs(h.old)) * 100;
  const n = change === null ? 0 : Math.round(change);
  if (n === 0) return { mean: chart.format(mean), change: 'no change', tone: 'muted' };
  const better = chart.lowerBetter ? n < 0 : n > 0;
  return {
    mean: chart.format(mean),
    change: `${n > 0 ? '+' : '−'}${Math.abs(n)}${chart.points ? ' pts' : '%'} vs. ${values.length} games ago`,
    tone: better ? 'teal' : 'coral',
  };
}
