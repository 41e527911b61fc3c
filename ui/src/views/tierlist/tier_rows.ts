// The Tier List tab's rows: the service's tier list joined with the patch's
// changes by name, filtered and sorted.
import type { PatchChanges, StaticData, TierListAnswer } from '../../api/types';
import { champion_index, name_key } from '../champions/champion_names';

export type PatchLabel = 'buff' | 'nerf' | 'adjusted';
export type SortColumn = 'champion' | 'tier' | 'winRate' | 'pickRate' | 'banRate';

export interface Sort {
  column: SortColumn;
  descending: boolean;
}

export const FIRST_SORT: Sort = { column: 'tier', descending: false };

export interface TierRow {
  champion: string;
  championId: number | null;
  tier: string;
  tierNum: number;
  winRate: number;
  pickRate: number;
  banRate: number;
  label: PatchLabel | null;
}

export const PATCH_MARKS: Readonly<Record<PatchLabel, { mark: string; word: string; className: string }>> = {
  buff: { mark: '↑', word: 'Buffed', className: 'teal' },
  nerf: { mark: '↓', word: 'Nerfed', className: 'coral' },
  adjusted: { mark: '⇄', word: 'Adjusted', className: 'muted' },
};

function patch_label(label: string): PatchLabel | null {
  return label === 'buff' || label === 'nerf' || label === 'adjusted' ? label : null;
}

export function tier_rows(sd: StaticData, list: TierListAnswer, changes: PatchChanges | null, onlyChanged: boolean): TierRow[] {
  const labels = new Map<string, PatchLabel | null>();
  for (const change of changes?.champions ?? []) labels.set(name_key(change.name), patch_label(change.label));
  const ids = champion_index(sd);
  const rows = list.champions.map((entry) => ({
    champion: entry.champion,
    championId: ids.get(name_key(entry.champion)) ?? null,
    tier: entry.tier,
    tierNum: entry.tierNum,
    winRate: entry.winRate,
    pickRate: entry.pickRate,
    banRate: entry.banRate,
    label: labels.get(name_key(entry.champion)) ?? null,
  }));
  return onlyChanged ? rows.filter((row) => row.label !== null) : rows;
}

function ascending(column: SortColumn): (a: TierRow, b: TierRow) => number {
  switch (column) {
    case 'tier':
      return (a, b) => a.tierNum - b.tierNum || b.winRate - a.winRate;
    case 'champion':
      return (a, b) => a.champion.localeCompare(b.champion);
    default:
      return (a, b) => a[column] - b[column];
  }
}

export function sort_rows(rows: readonly TierRow[], sort: Sort): TierRow[] {
  const sorted = [...rows].sort(ascending(sort.column));
  return sort.descending ? sorted.reverse() : sorted;
}

// The active column flips; another column starts ascending for tier and
// champion, descending for the rates.
export function next_sort(sort: Sort, column: SortColumn): Sort {
  if (sort.column === column) return { column, descending: !sort.descending };
  return { column, descending: column !== 'tier' && column !== 'champion' };
}

export function change_counts(changes: PatchChanges): Record<PatchLabel, number> {
  const counts = { buff: 0, nerf: 0, adjusted: 0 };
  for (const change of changes.champions) {
    const label = patch_label(change.label);
    if (label) counts[label] += 1;
  }
  return counts;
}
