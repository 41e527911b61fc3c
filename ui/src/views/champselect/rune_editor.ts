// The rune-preset editor's rules: the page it edits, how choosing a tree or a
// secondary rune changes it, the checks a page must pass, the initial name
// and items, and the item search.
import type { Build, Preset, PresetItems, StaticData, Tree } from '../../api/types';
import { lane_label } from '../../shared/build/import_builders';
import { type PageIds, type RuneOption, champion_name } from './swiftplay';

// 0 stands for "not chosen".
export interface EditorPage {
  primary: number;
  secondary: number;
  runes: number[]; // four primary runes, keystone first
  sub: number[]; // two secondary runes
  shards: number[]; // three stat shards
}

export const SHARD_ROWS: readonly (readonly number[])[] = [
  [5008, 5005, 5007],
  [5008, 5010, 5001],
  [5011, 5013, 5001],
];

export const ITEM_LIMITS: Readonly<Record<keyof PresetItems, number>> = { starter: 6, boots: 3, core: 6, situational: 12 };

export const NAME_LIMIT = 60;

const padded = (ids: readonly number[], from: number, count: number) =>
  Array.from({ length: count }, (_, n) => ids[from + n] ?? 0);

export function editor_page(page: PageIds): EditorPage {
  return {
    primary: page.primaryStyleId,
    secondary: page.subStyleId,
    runes: padded(page.perkIds, 0, 4),
    sub: padded(page.perkIds, 4, 2),
    shards: padded(page.perkIds, 6, 3),
  };
}

export function page_perk_ids(page: EditorPage): number[] {
  return [...page.runes, ...page.sub, ...page.shards];
}

export function find_tree(sd: StaticData, id: number): Tree | null {
  return sd.trees.find((tree) => tree.id === id) ?? null;
}

export function choose_primary(page: EditorPage, tree: number): EditorPage {
  const clash = page.secondary === tree;
  return { ...page, primary: tree, runes: [0, 0, 0, 0], ...(clash ? { secondary: 0, sub: [0, 0] } : {}) };
}

export function choose_secondary(page: EditorPage, tree: number): EditorPage {
  return { ...page, secondary: tree, sub: [0, 0] };
}

// The secondary tree's rows after its first (the keystones are not offered).
export function secondary_rows(sd: StaticData, page: EditorPage): number[][] {
  return find_tree(sd, page.secondary)?.rows.slice(1) ?? [];
}

// A chosen rune is removed; a rune of a row already chosen replaces that
// row's rune; otherwise it fills the first empty place, and with both places
// full the older is dropped.
export function click_secondary(rows: readonly (readonly number[])[], sub: readonly number[], rune: number): number[] {
  const chosen = sub.indexOf(rune);
  if (chosen >= 0) return sub.map((id, n) => (n === chosen ? 0 : id));
  const row = rows.find((candidate) => candidate.includes(rune));
  const same_row = row ? sub.findIndex((id) => id !== 0 && row.includes(id)) : -1;
  if (same_row >= 0) return sub.map((id, n) => (n === same_row ? rune : id));
  const empty = sub.indexOf(0);
  if (empty >= 0) return sub.map((id, n) => (n === empty ? rune : id));
  return [sub[1], rune];
}

// The first failing check's message, or null for a valid page.
export function check_page(sd: StaticData, page: EditorPage, name: string): string | null {
  if (page.primary === 0) return 'Pick a primary tree.';
  if (page.secondary === 0) return 'Pick a secondary tree.';
  if (page.primary === page.secondary) return 'The secondary tree must differ from the primary tree.';
  const primary_rows = find_tree(sd, page.primary)?.rows ?? [];
  for (let row = 0; row < 4; row++) {
    if (!(primary_rows[row] ?? []).includes(page.runes[row])) {
      return row === 0 ? 'Pick a keystone.' : `Pick a rune in primary row ${row}.`;
    }
  }
  const rows = secondary_rows(sd, page);
  const row_of = (rune: number) => rows.findIndex((row) => row.includes(rune));
  if (page.sub.some((rune) => row_of(rune) < 0)) return 'Pick two secondary runes.';
  if (row_of(page.sub[0]) === row_of(page.sub[1])) return 'The two secondary runes must come from different rows.';
  for (let row = 0; row < 3; row++) {
    if (!SHARD_ROWS[row].includes(page.shards[row])) return `Pick a stat shard in row ${row + 1}.`;
  }
  if (name.trim() === '') return 'Give the preset a name.';
  return null;
}

export function initial_name(sd: StaticData, championId: number, lane: string, option: RuneOption): string {
  if (option.preset) return option.preset.name;
  const keystone = sd.runes[String(option.page.perkIds[0])]?.name ?? 'custom';
  return `${champion_name(sd, championId)} ${lane_label(lane)} · ${keystone}`;
}

// A preset keeps its items; op.gg's page brings op.gg's items, the later
// options gathered into one situational list; other pages start without.
export function initial_items(build: Build, option: RuneOption): PresetItems | null {
  if (option.preset) return option.preset.items;
  if (option.key !== 'opgg') return null;
  const later = [...build.fourth, ...build.fifth, ...build.sixth].slice(0, 9).flatMap((group) => group.ids);
  return {
    starter: build.starter?.ids ?? [],
    boots: build.boots?.ids ?? [],
    core: build.core?.ids ?? [],
    situational: [...new Set(later)].slice(0, ITEM_LIMITS.situational),
  };
}

export function preset_to_save(option: RuneOption, championId: number, name: string, page: EditorPage, items: PresetItems | null): Preset {
  return {
    id: option.preset?.id ?? '',
    championId,
    name: name.trim(),
    primaryStyleId: page.primary,
    subStyleId: page.secondary,
    perkIds: page_perk_ids(page),
    items,
  };
}

export interface SearchItem {
  id: number;
  name: string;
}

// The shop's items the search offers: ids below 7000 with a name, one item
// per name (the first), by name.
export function searchable_items(sd: StaticData): SearchItem[] {
  const seen = new Set<string>();
  const found: SearchItem[] = [];
  const ids = Object.keys(sd.items)
    .map(Number)
    .filter((id) => Number.isInteger(id) && id < 7000)
    .sort((a, b) => a - b);
  for (const id of ids) {
    const name = sd.items[String(id)];
    if (!name || seen.has(name)) continue;
    seen.add(name);
    found.push({ id, name });
  }
  return found.sort((a, b) => a.name.localeCompare(b.name));
}

export function search_items(items: readonly SearchItem[], text: string): SearchItem[] {
  const wanted = text.trim().toLowerCase();
  if (wanted.length < 2) return [];
  return items.filter((item) => item.name.toLowerCase().includes(wanted)).slice(0, 10);
}
