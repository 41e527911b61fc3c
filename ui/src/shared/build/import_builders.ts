// Turns an op.gg build into what the League client takes: a rune page and an
// item set, both named after the champion and lane.
import { error_message } from '../../api/error_message';
import type { ErrorCode } from '../../api/generated/records';
import type { Build, ItemBlock, ItemGroup, ItemSetInput, RunePageInput, StaticData } from '../../api/types';
import { LANES } from '../tables';

export const NO_FREE_PAGE_TEXT =
  'All your rune page slots hold your own pages, and Tarnwick never changes those. ' +
  'Free up a slot (or delete an old Tarnwick · page) and try again.';

// Only this many op.gg options per item slot are shown or imported.
export const OPTION_GROUPS = 3;

export function lane_label(lane: string | null): string {
  return LANES.find((choice) => choice.value === lane)?.label ?? '';
}

// "Tarnwick · Ahri Mid", "Tarnwick · Ahri ARAM"; an unknown part stays empty.
export function page_name(sd: StaticData, build: Build): string {
  const champion = sd.champions[String(build.championId)]?.name ?? '';
  const place = build.mode === 'aram' ? 'ARAM' : lane_label(build.position);
  return `Tarnwick · ${champion} ${place}`.trim();
}

export function rune_page(sd: StaticData, build: Build): RunePageInput | null {
  const runes = build.runes;
  if (!runes) return null;
  return {
    name: page_name(sd, build),
    primaryStyleId: runes.primaryStyle,
    subStyleId: runes.subStyle,
    perkIds: [...runes.primary, ...runes.secondary, ...runes.shards],
  };
}

// The distinct ids of the first option groups, in order of first appearance.
export function option_ids(groups: readonly ItemGroup[]): number[] {
  return [...new Set(groups.slice(0, OPTION_GROUPS).flatMap((group) => group.ids))];
}

export function item_set(sd: StaticData, build: Build): ItemSetInput {
  const candidates: ItemBlock[] = [
    { title: 'Starter', items: build.starter?.ids ?? [] },
    { title: 'Boots', items: build.boots?.ids ?? [] },
    { title: 'Core', items: build.core?.ids ?? [] },
    { title: '4th item options', items: option_ids(build.fourth) },
    { title: '5th item options', items: option_ids(build.fifth) },
    { title: '6th item options', items: option_ids(build.sixth) },
  ];
  return {
    title: page_name(sd, build),
    championId: build.championId,
    blocks: candidates.filter((block) => block.items.length > 0),
  };
}

const NO_FREE_PAGE: ErrorCode = 'NO_FREE_PAGE';

export function import_error_text(failure: unknown): string {
  const text = error_message(failure);
  return text === NO_FREE_PAGE ? NO_FREE_PAGE_TEXT : text;
}
