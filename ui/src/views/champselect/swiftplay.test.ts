import { describe, expect, it } from 'vitest';

import type { Preset, SwiftplayResult, SwiftplaySlot } from '../../api/types';
import { NO_FREE_PAGE_TEXT } from '../../shared/build/import_builders';
import { BUILD_STATIC, build } from '../../test/build_fixture';
import { type SlotTarget, apply_swiftplay, card_choice, choice_report, flash_order, rune_options, selected_option, shown_build } from './swiftplay';

const OPGG_IDS = [8112, 8126, 8136, 8135, 8224, 8210, 5008, 5008, 5011];
const OTHER_IDS = [8010, 9111, 9104, 8299, 8126, 8135, 5005, 5008, 5011];

const preset = (items: Preset['items'], id = 'a1'): Preset => ({
  id,
  championId: 103,
  name: 'My Ahri',
  primaryStyleId: 8000,
  subStyleId: 8100,
  perkIds: OTHER_IDS,
  items,
});
const rec = (perkIds: number[], spells: number[] = []) => ({ primaryStyleId: 8100, subStyleId: 8200, perkIds, spells, shardsNote: null });

describe('Flash order', () => {
  it.each([
    ['Flash on the second key keeps it there', [14, 4], [4, 14], [14, 4]],
    ['Flash on the first key sends the pair unchanged', [4, 12], [4, 14], [4, 14]],
    ['Flash on the first key pulls a second-key Flash over', [4, 12], [14, 4], [4, 14]],
    ['no Flash now: the pair as given', [12, 14], [14, 4], [14, 4]],
    ['fewer than two spells send none', [4, 14], [4], null],
  ])('%s', (_, current, next, sent) => {
    expect(flash_order(current, next)).toEqual(sent);
  });
});

describe('the rune setups of a card', () => {
  it("lists op.gg's page, recommended pages not already listed, then presets", () => {
    const options = rune_options(BUILD_STATIC, build(), [rec(OPGG_IDS), rec([8010, ...OPGG_IDS.slice(1)], [4, 12]), rec([9999])], [preset(null)]);
    expect(options.map((option) => [option.key, option.label, option.source])).toEqual([
      ['opgg', 'op.gg most popular', 'op.gg'],
      ['rec1', 'Recommended', 'Riot recommended'],
      ['rec2', 'Recommended', 'Riot recommended'],
      ['pa1', 'My Ahri', 'Custom'],
    ]);
    expect(selected_option(options, 'gone')?.key).toBe('opgg');
    expect(rune_options(BUILD_STATIC, build({ runes: null }), [], [])).toEqual([]);
  });

  it('shows a preset without items with only its runes and writes no item set', () => {
    const [, custom] = rune_options(BUILD_STATIC, build(), [], [preset(null)]);
    const shown = shown_build(BUILD_STATIC, build(), 'mid', custom);
    expect(shown.parts).toEqual(['runes']);
    expect(shown.folded).toEqual(['stats', 'spells', 'skills', 'items']);
    expect(shown.note).toBe('No item build for this rune page.');
    expect(shown.build.runes?.secondary).toEqual([8126, 8135]);
    const choice = card_choice(BUILD_STATIC, build(), 'mid', custom);
    expect(choice.items).toBeNull();
    expect(choice.page).toEqual({ name: 'Tarnwick · Ahri Mid', primaryStyleId: 8000, subStyleId: 8100, perkIds: OTHER_IDS });
  });

  it("replaces op.gg's items by a preset's, and takes a recommended page's spells", () => {
    const items = { starter: [1056], boots: [], core: [6655], situational: [3089, 3157] };
    const [, recommended, custom] = rune_options(BUILD_STATIC, build(), [rec(OTHER_IDS.slice().reverse(), [14, 4])], [preset(items)]);
    const choice = card_choice(BUILD_STATIC, build(), 'mid', custom);
    expect(choice.items?.blocks).toEqual([
      { title: 'Starter', items: [1056] },
      { title: 'Core', items: [6655] },
      { title: '4th item options', items: [3089, 3157] },
    ]);
    expect(choice_report(choice)).toEqual({ championId: 103, lane: 'mid', mode: 'ranked', keystone: 8010, items: [6655, 3089, 3157] });
    const shown = shown_build(BUILD_STATIC, build(), 'mid', recommended);
    expect(shown.parts).toEqual(['runes', 'spells']);
    expect(shown.note).toBe("No item build for this rune page. Spells: the client's recommendation for this page.");
    expect(card_choice(BUILD_STATIC, build(), 'mid', recommended).spells).toEqual([14, 4]);
  });
});

describe('applying the lobby', () => {
  const slot = (index: number, spells = [14, 4]): SwiftplaySlot => ({ index, championId: 103, position: 'MIDDLE', perkIds: [], spells });
  const choice = card_choice(BUILD_STATIC, build(), 'mid', rune_options(BUILD_STATIC, build(), [], [])[0]);
  const on = { spells: true, items: true };

  function commands(answer: SwiftplayResult | string, itemFailure?: string) {
    const called: [string, unknown][] = [];
    return {
      called,
      api: {
        importSwiftplay: (writes: unknown) => {
          called.push(['importSwiftplay', writes]);
          return typeof answer === 'string' ? Promise.reject(answer) : Promise.resolve(answer);
        },
        importItemSet: (set: unknown) => {
          called.push(['importItemSet', set]);
          return itemFailure ? Promise.reject(itemFailure) : Promise.resolve(null);
        },
      },
    };
  }

  it('sends one write per slot with a page, spells in Flash order only where ticked, then item sets for assigned slots', async () => {
    const fake = commands({
      assigned: [0],
      spells: [0],
      pages: [{ index: 0, name: 'Tarnwick · Ahri Mid' }],
      problems: [{ index: 1, text: 'The client did not take the rune page.' }],
    });
    const targets: SlotTarget[] = [
      { slot: slot(0), choice, prefs: on },
      { slot: slot(1), choice, prefs: { spells: false, items: true } },
      { slot: slot(2), choice: { ...choice, page: null }, prefs: on },
    ];
    const result = await apply_swiftplay(fake.api, targets);
    expect(fake.called.map(([name]) => name)).toEqual(['importSwiftplay', 'importItemSet']);
    expect(fake.called[0][1]).toEqual([
      { index: 0, page: choice.page, spells: [14, 4] },
      { index: 1, page: choice.page },
    ]);
    expect(result.error).toBeNull();
    expect(result.messages.get(0)).toEqual({ text: 'Applied: runes, spells, item set. Rune page: Tarnwick · Ahri Mid.', error: false });
    expect(result.messages.get(1)).toEqual({ text: 'The client did not take the rune page.', error: true });
    expect(result.messages.has(2)).toBe(false);
  });

  const none: SwiftplayResult = { assigned: [], spells: [], pages: [], problems: [] };
  it.each<[string, SwiftplayResult | string, string | undefined, string | null, object | null]>([
    ['a full inventory is the view error', 'NO_FREE_PAGE', undefined, NO_FREE_PAGE_TEXT, null],
    [
      'an item-set failure stands beside what applied',
      { ...none, assigned: [0] },
      'NOT_FOUND',
      null,
      { text: 'Applied: runes. Item set: Not found.', error: true },
    ],
    ['nothing applied says nothing', none, undefined, null, null],
  ])('%s', async (_, answer, itemFailure, error, message) => {
    const result = await apply_swiftplay(commands(answer, itemFailure).api, [{ slot: slot(0, [12, 14]), choice, prefs: on }]);
    expect(result.error).toBe(error);
    expect(result.messages.get(0) ?? null).toEqual(message);
  });
});
