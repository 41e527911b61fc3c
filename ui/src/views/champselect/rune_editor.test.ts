import { describe, expect, it } from 'vitest';

import type { StaticData } from '../../api/types';
import { BUILD_STATIC, build, group } from '../../test/build_fixture';
import {
  type EditorPage,
  check_page,
  choose_primary,
  click_secondary,
  editor_page,
  initial_items,
  page_perk_ids,
  search_items,
  searchable_items,
} from './rune_editor';
import { rune_options } from './swiftplay';

// Two small trees: a keystone row and three rows each.
const EDITOR_STATIC: StaticData = {
  ...BUILD_STATIC,
  trees: [
    { id: 8100, rows: [[8112, 8128], [8126, 8139], [8136, 8120], [8135, 8105]] },
    { id: 8200, rows: [[8214, 8229], [8224, 8226], [8210, 8234], [8237, 8232]] },
  ],
  items: {
    '1001': 'Boots',
    '1056': "Doran's Ring",
    '3020': "Sorcerer's Shoes",
    '3158': 'Ionian Boots of Lucidity',
    '7020': 'Boots of Ornn',
    '9001': 'Boots',
    '2003': '',
    ...Object.fromEntries(Array.from({ length: 12 }, (_, n) => [String(4000 + n), `Ring ${String(n).padStart(2, '0')}`])),
  },
};

const valid: EditorPage = { primary: 8100, secondary: 8200, runes: [8112, 8126, 8136, 8135], sub: [8224, 8210], shards: [5008, 5008, 5011] };

describe('the page checks', () => {
  it.each([
    ['no primary tree', { primary: 0, secondary: 0 }, 'Pick a primary tree.'],
    ['no secondary tree', { secondary: 0 }, 'Pick a secondary tree.'],
    ['equal trees', { secondary: 8100 }, 'The secondary tree must differ from the primary tree.'],
    ['no keystone', { runes: [0, 8126, 8136, 8135] }, 'Pick a keystone.'],
    ['a rune of another row', { runes: [8112, 8136, 8136, 8135] }, 'Pick a rune in primary row 1.'],
    ['no third primary rune', { runes: [8112, 8126, 8136, 0] }, 'Pick a rune in primary row 3.'],
    ['a secondary keystone', { sub: [8214, 8210] }, 'Pick two secondary runes.'],
    ['one secondary rune', { sub: [8224, 0] }, 'Pick two secondary runes.'],
    ['both secondary runes of one row', { sub: [8224, 8226] }, 'The two secondary runes must come from different rows.'],
    ['a shard of another row', { shards: [5008, 5011, 5011] }, 'Pick a stat shard in row 2.'],
  ] as const)('%s', (_, change, message) => {
    expect(check_page(EDITOR_STATIC, { ...valid, ...change } as EditorPage, 'Mine')).toBe(message);
  });

  it('asks for a name last, and passes a full page', () => {
    expect(check_page(EDITOR_STATIC, { ...valid, runes: [0, 0, 0, 0] }, '  ')).toBe('Pick a keystone.');
    expect(check_page(EDITOR_STATIC, valid, ' \t')).toBe('Give the preset a name.');
    expect(check_page(EDITOR_STATIC, valid, 'Mine')).toBeNull();
  });
});

describe('editing a page', () => {
  const rows = EDITOR_STATIC.trees[1].rows.slice(1);
  it.each([
    ['a chosen rune is removed', [8224, 8210], 8224, [0, 8210]],
    ['a rune of a chosen row replaces that rune', [8224, 8210], 8234, [8224, 8234]],
    ['an empty place is filled first', [0, 8210], 8237, [8237, 8210]],
    ['with both full the older is dropped', [8224, 8210], 8237, [8210, 8237]],
  ])('%s', (_, sub, rune, next) => {
    expect(click_secondary(rows, sub, rune)).toEqual(next);
  });

  it('clears the primary runes on a new primary tree, and the secondary side when it takes that tree', () => {
    expect(choose_primary(valid, 8200)).toEqual({ ...valid, primary: 8200, runes: [0, 0, 0, 0], secondary: 0, sub: [0, 0] });
    expect(choose_primary({ ...valid, primary: 8000 }, 8100).sub).toEqual([8224, 8210]);
  });

  it('reads and writes the nine perk ids in the same order', () => {
    const ids = [8112, 8126, 8136, 8135, 8224, 8210, 5008, 5008, 5011];
    expect(page_perk_ids(editor_page({ primaryStyleId: 8100, subStyleId: 8200, perkIds: ids }))).toEqual(ids);
    expect(editor_page({ primaryStyleId: 8100, subStyleId: 8200, perkIds: [8112] }).shards).toEqual([0, 0, 0]);
  });

  it("starts op.gg's page with op.gg's items, the later options as twelve distinct situational ids", () => {
    const later = Array.from({ length: 10 }, (_, n) => group([3000 + n, 3001 + n]));
    const b = build({ fourth: later.slice(0, 4), fifth: later.slice(4, 8), sixth: later.slice(8) });
    const [opgg] = rune_options(EDITOR_STATIC, b, [], []);
    expect(initial_items(b, opgg)).toEqual({
      starter: [1056, 2003],
      boots: [3020],
      core: [6655, 3089],
      situational: [3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009],
    });
    expect(initial_items(b, { ...opgg, key: 'rec0' })).toBeNull();
  });
});

describe('the item search', () => {
  const shop = searchable_items(EDITOR_STATIC);
  it('offers shop items once per name, by name, and finds ten from two characters on in any case', () => {
    expect(shop.filter((item) => item.name === 'Boots').map((item) => item.id)).toEqual([1001]);
    expect(shop.some((item) => item.id === 7020 || item.id === 2003)).toBe(false);
    expect(search_items(shop, 'b')).toEqual([]);
    expect(search_items(shop, ' BOO ').map((item) => item.name)).toEqual(['Boots', 'Ionian Boots of Lucidity']);
    expect(search_items(shop, 'ring').map((item) => item.id)).toEqual([1056, ...Array.from({ length: 9 }, (_, n) => 4000 + n)]);
  });
});
