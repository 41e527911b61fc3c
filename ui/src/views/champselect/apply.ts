// "Apply to lobby": the rune page, then the summoner spells, then the item
// set. A rune failure ends it; the other two report beside what applied.
import type { Api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { Build, StaticData } from '../../api/types';
import { import_error_text, item_set, page_name, rune_page } from '../../shared/build/import_builders';
import type { ApplyPrefs } from './champ_select';

export interface ApplyMessage {
  text: string;
  error: boolean;
}

export type ApplyCommands = Pick<Api, 'importRunes' | 'applyChampSelectSpells' | 'importItemSet'>;

export function apply_parts(build: Build, sd: StaticData, prefs: ApplyPrefs, noRunes: boolean): string[] {
  const parts: string[] = [];
  if (!noRunes) parts.push('runes');
  if (prefs.spells) parts.push('spells');
  if (prefs.items && item_set(sd, build).blocks.length > 0) parts.push('item set');
  return parts;
}

export async function apply_build(
  commands: ApplyCommands,
  sd: StaticData,
  build: Build,
  prefs: ApplyPrefs,
  noRunes: boolean,
): Promise<ApplyMessage> {
  const applied: string[] = [];
  const failures: string[] = [];
  if (!noRunes) {
    const page = rune_page(sd, build);
    if (!page) return { text: 'op.gg has no rune page for this pick', error: true };
    try {
      await commands.importRunes(page);
      applied.push('runes');
    } catch (failure) {
      return { text: import_error_text(failure), error: true };
    }
  }
  if (prefs.spells && build.spells.length >= 2) {
    try {
      await commands.applyChampSelectSpells([build.spells[0], build.spells[1]]);
      applied.push('spells');
    } catch (failure) {
      failures.push(`Spells: ${error_message(failure)}`);
    }
  }
  const set = item_set(sd, build);
  if (prefs.items && set.blocks.length > 0) {
    try {
      await commands.importItemSet(set);
      applied.push('item set');
    } catch (failure) {
      failures.push(`Item set: ${error_message(failure)}`);
    }
  }
  if (applied.length === 0 && failures.length === 0) {
    return { text: 'Nothing to apply: tick Summoner spells or Item set.', error: false };
  }
  const sentences = [
    ...(applied.length > 0 ? [`Applied: ${applied.join(', ')}.`] : []),
    ...(noRunes ? [] : [`Rune page: ${page_name(sd, build)}.`]),
    ...failures,
  ];
  return { text: sentences.join(' '), error: failures.length > 0 };
}
