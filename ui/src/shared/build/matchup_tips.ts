// The logic of the matchup-tips panel: what is asked, when it is asked again,
// the lane opponent guessed from op.gg's lane meta, and the texts.
import type { LaneMetaRow, LiveEnemy, LiveTipsInput, MatchupTipsInput, StaticData } from '../../api/types';
import { BUILD_CLASS_LABELS } from '../tables';

export interface LiveTipsState {
  myItems: number[]; // 0 = an empty slot
  gold: number;
  enemies: LiveEnemy[];
}

export interface TipsInputs {
  championId: number;
  myLane: string | null;
  enemies: number[];
  laneOpponent: number | null;
  keystone: number | null;
  buildItems: number[];
  live: LiveTipsState | null;
}

const held = (items: readonly number[]) => items.filter((id) => id !== 0);

// What the back end is told of the running game: items without empty slots,
// and no gold.
export function live_argument(live: LiveTipsState | null): LiveTipsInput | null {
  if (!live) return null;
  return {
    myItems: held(live.myItems),
    enemies: live.enemies.map((enemy) => ({ ...enemy, items: held(enemy.items) })),
  };
}

// Equal for inputs that ask the same question, whatever order the enemies
// came in, so a reordered team list asks nothing new.
export function tips_key(inputs: TipsInputs): string {
  return JSON.stringify([
    inputs.championId,
    inputs.myLane,
    [...inputs.enemies].sort((a, b) => a - b),
    inputs.laneOpponent,
    inputs.keystone,
    inputs.buildItems,
    live_argument(inputs.live),
  ]);
}

export function tips_request(inputs: TipsInputs, laneOpponent: number | null): MatchupTipsInput {
  return {
    championId: inputs.championId,
    enemies: inputs.enemies,
    laneOpponent,
    keystone: inputs.keystone,
    buildItems: inputs.buildItems,
    live: live_argument(inputs.live),
  };
}

// The lane a champion is played in most, by its lane-meta row names.
export function main_lane(rows: readonly LaneMetaRow[], champion: string | undefined): string | null {
  if (champion === undefined) return null;
  let best: LaneMetaRow | null = null;
  for (const row of rows) {
    if (row.champion === champion && (best === null || row.roleRate > best.roleRate)) best = row;
  }
  return best?.position ?? null;
}

// The one enemy whose main lane is the player's lane; none when no enemy or
// several enemies fit, or the player's lane is unknown.
export function guess_lane_opponent(
  rows: readonly LaneMetaRow[],
  sd: StaticData,
  championId: number,
  myLane: string | null,
  enemies: readonly number[],
): number | null {
  const name = (id: number) => sd.champions[String(id)]?.name;
  const lane = myLane ?? main_lane(rows, name(championId));
  if (lane === null) return null;
  const fits = enemies.filter((enemy) => main_lane(rows, name(enemy)) === lane);
  return fits.length === 1 ? fits[0] : null;
}

// "Your build: AP (keystone Electrocute ...)": the first "keystone {id}" in
// the reason names the rune.
export function class_text(sd: StaticData, buildClass: string, reason: string): string {
  const label = BUILD_CLASS_LABELS[buildClass] ?? buildClass;
  if (reason === '') return `Your build: ${label}`;
  const named = reason.replace(/keystone (\d+)/, (_, id: string) => sd.runes[id]?.name ?? 'keystone');
  return `Your build: ${label} (${named})`;
}

// Bought when held, or when a held item is built from it.
export function is_bought(sd: StaticData, itemId: number, myItems: readonly number[]): boolean {
  return myItems.some((held_id) => held_id === itemId || (sd.item_info[String(held_id)]?.from ?? []).includes(itemId));
}

export function item_gold(sd: StaticData, itemId: number): number {
  return sd.item_info[String(itemId)]?.gold ?? 0;
}

export function item_name(sd: StaticData, itemId: number): string {
  return sd.items[String(itemId)] ?? `Item ${itemId}`;
}

export function item_tooltip(sd: StaticData, itemId: number): string {
  const info = sd.item_info[String(itemId)];
  return [item_name(sd, itemId), info ? `${info.gold} gold` : '', info?.desc ?? ''].filter((part) => part !== '').join('\n');
}
