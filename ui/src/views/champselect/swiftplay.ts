// The Swiftplay lobby's rules: which slots are picks, the rune setups a card
// offers, the build shown for each, what applying a card writes, and the
// message each slot gets back.
import type { Api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type {
  Build,
  ItemGroup,
  ItemSetInput,
  Preset,
  PresetItems,
  RecommendedPage,
  RunePageInput,
  SlotWrite,
  SwiftplaySlot,
  StaticData,
} from '../../api/types';
import type { BuildReport } from '../../frame/frame_context';
import type { BuildPart } from '../../shared/build/build_panel';
import { import_error_text, item_set, lane_label } from '../../shared/build/import_builders';
import type { ApplyMessage } from './apply';
import type { ApplyPrefs } from './champ_select';

export const FLASH = 4;

export interface PageIds {
  primaryStyleId: number;
  subStyleId: number;
  perkIds: number[];
}

export type RuneSource = 'op.gg' | 'Riot recommended' | 'Custom';

export interface RuneOption {
  key: string;
  label: string;
  source: RuneSource;
  page: PageIds;
  winRate?: number;
  pickRate?: number;
  spells?: number[];
  note?: string | null;
  preset?: Preset;
}

// What applying a card writes.
export interface SwiftChoice {
  build: Build;
  lane: string;
  items: ItemSetInput | null;
  spells: number[];
  page: RunePageInput | null;
}

export function picks(slots: readonly SwiftplaySlot[]): SwiftplaySlot[] {
  return slots.filter((slot) => slot.championId > 0);
}

export function picks_key(slots: readonly SwiftplaySlot[]): string {
  return picks(slots)
    .map((slot) => `${slot.index}:${slot.championId}`)
    .join(',');
}

// Flash stays on the key the player already has it on: a new pair that would
// move it is swapped. Fewer than two spells send none.
export function flash_order(current: readonly number[], next: readonly number[]): number[] | null {
  if (next.length < 2) return null;
  const [first, second] = next;
  const moves = (current[1] === FLASH && first === FLASH) || (current[0] === FLASH && second === FLASH);
  return moves ? [second, first] : [first, second];
}

const TEAM_POSITIONS: Readonly<Record<string, string>> = {
  top: 'TOP',
  jungle: 'JUNGLE',
  mid: 'MIDDLE',
  adc: 'BOTTOM',
  support: 'UTILITY',
};

// The lane as the client's recommended pages name positions.
export function team_position(lane: string | null): string {
  return (lane !== null && Object.hasOwn(TEAM_POSITIONS, lane) ? TEAM_POSITIONS[lane] : null) ?? 'MIDDLE';
}

const same_ids = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((id, index) => id === b[index]);

export function build_page(build: Build): PageIds | null {
  const runes = build.runes;
  if (!runes) return null;
  return { primaryStyleId: runes.primaryStyle, subStyleId: runes.subStyle, perkIds: [...runes.primary, ...runes.secondary, ...runes.shards] };
}

// op.gg's page first, then each recommended page not already listed, then
// the player's presets.
export function rune_options(
  sd: StaticData,
  build: Build | null,
  recommended: readonly RecommendedPage[],
  presets: readonly Preset[],
): RuneOption[] {
  const options: RuneOption[] = [];
  const opgg = build ? build_page(build) : null;
  if (build?.runes && opgg) {
    options.push({ key: 'opgg', label: 'op.gg most popular', source: 'op.gg', page: opgg, winRate: build.runes.winRate, pickRate: build.runes.pickRate });
  }
  recommended.forEach((page, n) => {
    if (options.some((option) => same_ids(option.page.perkIds, page.perkIds))) return;
    options.push({
      key: `rec${n}`,
      label: sd.runes[String(page.perkIds[0])]?.name ?? 'Recommended',
      source: 'Riot recommended',
      page: { primaryStyleId: page.primaryStyleId, subStyleId: page.subStyleId, perkIds: [...page.perkIds] },
      spells: page.spells,
      note: page.shardsNote,
    });
  });
  for (const preset of presets) {
    options.push({
      key: `p${preset.id}`,
      label: preset.name,
      source: 'Custom',
      page: { primaryStyleId: preset.primaryStyleId, subStyleId: preset.subStyleId, perkIds: [...preset.perkIds] },
      preset,
    });
  }
  return options;
}

export function selected_option(options: readonly RuneOption[], key: string | null): RuneOption | null {
  return options.find((option) => option.key === key) ?? options[0] ?? null;
}

export function has_preset_items(items: PresetItems | null | undefined): items is PresetItems {
  return !!items && (items.starter.length > 0 || items.boots.length > 0 || items.core.length > 0 || items.situational.length > 0);
}

// A group the page made: no statistics to show.
const own_group = (ids: number[]): ItemGroup => ({ ids, winRate: 0, pickRate: 0, games: -1 });
const own_group_or_null = (ids: number[]) => (ids.length > 0 ? own_group(ids) : null);

export interface ShownBuild {
  build: Build;
  parts: BuildPart[];
  folded: BuildPart[];
  note: string;
  items_match: boolean;
}

export function champion_name(sd: StaticData, championId: number): string {
  return sd.champions[String(championId)]?.name ?? 'Champion';
}

export function opgg_note(sd: StaticData, build: Build, lane: string): string {
  return `op.gg's most popular ${champion_name(sd, build.championId)} ${lane_label(lane)} build`;
}

// The build a card shows for its selected rune setup: op.gg's own build for
// op.gg's page; for any other page only what belongs to that page (its runes,
// its spells, a preset's items), the rest of op.gg's build folded away.
export function shown_build(sd: StaticData, build: Build, lane: string, option: RuneOption): ShownBuild {
  if (option.key === 'opgg') {
    return {
      build,
      parts: ['stats', 'runes', 'spells', 'skills', 'items'],
      folded: [],
      note: `${opgg_note(sd, build, lane)}, which is played with this rune page.`,
      items_match: true,
    };
  }
  const ids = option.page.perkIds;
  const spells = option.spells && option.spells.length > 0 ? option.spells : null;
  const items = has_preset_items(option.preset?.items) ? option.preset.items : null;
  let shown: Build = {
    ...build,
    runes: {
      primaryStyle: option.page.primaryStyleId,
      subStyle: option.page.subStyleId,
      primary: ids.slice(0, 4),
      secondary: ids.slice(4, 6),
      shards: ids.slice(6, 9),
      winRate: 0,
      pickRate: 0,
      games: -1,
    },
    spells: spells ?? build.spells,
  };
  if (items) {
    shown = {
      ...shown,
      starter: own_group_or_null(items.starter),
      boots: own_group_or_null(items.boots),
      core: own_group_or_null(items.core),
      fourth: items.situational.length > 0 ? [own_group(items.situational)] : [],
      fifth: [],
      sixth: [],
    };
  }
  const parts: BuildPart[] = ['runes', ...(spells ? (['spells'] as const) : []), ...(items ? (['items'] as const) : [])];
  const folded = (['stats', 'spells', 'skills', 'items'] as const).filter((part) => !parts.includes(part));
  const note = [items ? 'Items from your preset.' : 'No item build for this rune page.', ...(spells ? ["Spells: the client's recommendation for this page."] : [])];
  return { build: shown, parts, folded, note: note.join(' '), items_match: items !== null };
}

export function swift_page_name(sd: StaticData, championId: number, lane: string): string {
  return `Tarnwick · ${sd.champions[String(championId)]?.name ?? ''} ${lane_label(lane)}`.trim();
}

export function card_choice(sd: StaticData, build: Build, lane: string, option: RuneOption | null): SwiftChoice {
  if (!option) return { build, lane, items: null, spells: build.spells, page: null };
  const shown = shown_build(sd, build, lane, option);
  const set = shown.items_match ? item_set(sd, shown.build) : null;
  return {
    build: shown.build,
    lane,
    items: set && set.blocks.length > 0 ? set : null,
    spells: shown.build.spells,
    page: { name: swift_page_name(sd, build.championId, lane), ...option.page, perkIds: [...option.page.perkIds] },
  };
}

export function choice_report(choice: SwiftChoice): BuildReport {
  return {
    championId: choice.build.championId,
    lane: choice.lane,
    mode: 'ranked',
    keystone: choice.page?.perkIds[0] ?? null,
    items: (choice.items?.blocks ?? []).filter((block) => block.title !== 'Starter').flatMap((block) => block.items),
  };
}

export interface SlotTarget {
  slot: SwiftplaySlot;
  choice: SwiftChoice | null;
  prefs: ApplyPrefs;
}

export interface SwiftApplyResult {
  error: string | null;
  messages: Map<number, ApplyMessage | null>;
}

export type SwiftCommands = Pick<Api, 'importSwiftplay' | 'importItemSet'>;

export function slot_write(target: SlotTarget): SlotWrite | null {
  const page = target.choice?.page;
  if (!target.choice || !page) return null;
  const write: SlotWrite = { index: target.slot.index, page };
  const spells = target.prefs.spells ? flash_order(target.slot.spells, target.choice.spells) : null;
  if (spells) write.spells = spells;
  return write;
}

// One import_swiftplay for every slot with a page, then the item set of each
// slot whose page was assigned. Each slot hears what applied and what did not.
export async function apply_swiftplay(commands: SwiftCommands, targets: readonly SlotTarget[]): Promise<SwiftApplyResult> {
  const messages = new Map<number, ApplyMessage | null>();
  const writes = targets.map(slot_write).filter((write) => write !== null);
  if (writes.length === 0) return { error: null, messages };
  let answer;
  try {
    answer = await commands.importSwiftplay(writes);
  } catch (failure) {
    return { error: import_error_text(failure), messages };
  }
  for (const target of targets) {
    const index = target.slot.index;
    if (!writes.some((write) => write.index === index)) continue;
    const problems = answer.problems.filter((problem) => problem.index === index).map((problem) => problem.text);
    const applied: string[] = [];
    const assigned = answer.assigned.includes(index);
    if (assigned) applied.push('runes');
    if (answer.spells.includes(index)) applied.push('spells');
    const items = target.choice?.items;
    if (assigned && target.prefs.items && items) {
      try {
        await commands.importItemSet(items);
        applied.push('item set');
      } catch (failure) {
        problems.push(`Item set: ${error_message(failure)}`);
      }
    }
    const name = answer.pages.find((page) => page.index === index)?.name;
    const sentences = [...(applied.length > 0 ? [`Applied: ${applied.join(', ')}.`] : []), ...(name ? [`Rune page: ${name}.`] : []), ...problems];
    messages.set(index, sentences.length > 0 ? { text: sentences.join(' '), error: problems.length > 0 } : null);
  }
  return { error: null, messages };
}
