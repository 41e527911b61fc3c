// How a damage side is laid out: one group per source champion with its
// small sources folded away, and the share bar's segments.
import type { DamageRow, DamageSide } from '../../api/types';

const OTHER_KINDS = new Set(['unnamed', 'burn', 'other']);
export const MINOR_SHARE = 0.02;
export const ICON_SHARE = 0.06;
const SEGMENT_OPACITIES = [1, 0.78, 0.6, 0.45, 0.33];

export interface GroupLayout {
  championId: number | null; // null for the map and objectives group
  total: number;
  main: DamageRow[];
  minor: DamageRow[];
  other: DamageRow | null;
  headerIcons: DamageRow[];
}

export function share_text(part: number, whole: number): string {
  return whole > 0 ? `${Math.round((100 * part) / whole)}%` : '–';
}

function sum_rows(rows: readonly DamageRow[], championId: number): DamageRow {
  const row: DamageRow = { kind: 'other', slot: '', name: 'Other', icon: '', championId, physical: 0, magic: 0, trueDmg: 0, total: 0 };
  for (const r of rows) {
    row.physical += r.physical;
    row.magic += r.magic;
    row.trueDmg += r.trueDmg;
    row.total += r.total;
  }
  return row;
}

function split(rows: readonly DamageRow[], total: number): { main: DamageRow[]; minor: DamageRow[] } {
  const main: DamageRow[] = [];
  const minor: DamageRow[] = [];
  for (const row of rows) (row.total >= MINOR_SHARE * total ? main : minor).push(row);
  return { main, minor };
}

function header_icons(main: readonly DamageRow[]): DamageRow[] {
  return main.filter((row) => row.icon !== '').slice(0, 3);
}

// The unnamed, burn and other sources become one "Other" row; of the rest,
// a source under 2% of the group is minor.
export function champion_group(championId: number, total: number, rows: readonly DamageRow[]): GroupLayout {
  const others = rows.filter((row) => OTHER_KINDS.has(row.kind));
  const { main, minor } = split(
    rows.filter((row) => !OTHER_KINDS.has(row.kind)),
    total,
  );
  return {
    championId,
    total,
    main,
    minor,
    other: others.length > 0 ? sum_rows(others, championId) : null,
    headerIcons: header_icons(main),
  };
}

// Towers, minions and monsters: no "Other" row, only the minor split.
export function map_group(rows: readonly DamageRow[]): GroupLayout | null {
  if (rows.length === 0) return null;
  const total = rows.reduce((sum, row) => sum + row.total, 0);
  const { main, minor } = split(rows, total);
  return { championId: null, total, main, minor, other: null, headerIcons: header_icons(main) };
}

export function side_groups(side: DamageSide): GroupLayout[] {
  const groups = side.groups.map((group) => champion_group(group.championId, group.total, group.rows));
  const map = map_group(side.structures);
  return map ? [...groups, map] : groups;
}

export interface Segment {
  championId: number | null;
  total: number;
  opacity: number;
  withIcon: boolean;
}

export function share_segments(side: DamageSide): Segment[] {
  const segments: Segment[] = side.groups.map((group, index) => ({
    championId: group.championId,
    total: group.total,
    opacity: SEGMENT_OPACITIES[index] ?? 0.25,
    withIcon: side.total > 0 && group.total >= ICON_SHARE * side.total,
  }));
  const structures = side.structures.reduce((sum, row) => sum + row.total, 0);
  if (structures > 0) {
    segments.push({
      championId: null,
      total: structures,
      opacity: 1,
      withIcon: side.total > 0 && structures >= ICON_SHARE * side.total,
    });
  }
  return segments;
}
