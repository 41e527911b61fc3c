import { describe, expect, it } from 'vitest';

import { BUILD_STATIC, build, group } from '../../test/build_fixture';
import { NO_FREE_PAGE_TEXT, import_error_text, item_set, page_name, rune_page } from './import_builders';

describe('the import builders', () => {
  it.each([
    [{}, 'Tarnwick · Ahri Mid'],
    [{ position: 'adc', championId: 145 }, "Tarnwick · Kai'Sa ADC"],
    [{ mode: 'aram' }, 'Tarnwick · Ahri ARAM'],
    [{ championId: 9999 }, 'Tarnwick ·  Mid'],
    [{ position: 'nowhere' }, 'Tarnwick · Ahri'],
  ])('names the page of %o "%s"', (overrides, name) => {
    expect(page_name(BUILD_STATIC, build(overrides))).toBe(name);
  });

  it('makes a rune page of the nine perk ids, and none without runes', () => {
    expect(rune_page(BUILD_STATIC, build())).toEqual({
      name: 'Tarnwick · Ahri Mid',
      primaryStyleId: 8100,
      subStyleId: 8200,
      perkIds: [8112, 8126, 8136, 8135, 8224, 8210, 5008, 5008, 5011],
    });
    expect(rune_page(BUILD_STATIC, build({ runes: null }))).toBeNull();
  });

  it('makes item blocks of the first three option groups, each id once, leaving out empty blocks', () => {
    const set = item_set(
      BUILD_STATIC,
      build({
        boots: group([]),
        fourth: [group([3157, 3135]), group([3135, 3089]), group([3165]), group([4645])],
        fifth: [group([3157, 3135])],
        sixth: [],
      }),
    );
    expect(set.title).toBe('Tarnwick · Ahri Mid');
    expect(set.championId).toBe(103);
    expect(set.blocks).toEqual([
      { title: 'Starter', items: [1056, 2003] },
      { title: 'Core', items: [6655, 3089] },
      { title: '4th item options', items: [3157, 3135, 3089, 3165] },
      { title: '5th item options', items: [3157, 3135] },
    ]);
  });

  it.each([
    ['NO_FREE_PAGE', NO_FREE_PAGE_TEXT],
    ['NOT_FOUND', 'Not found.'],
    ['League client is not running', 'League client is not running'],
  ])('says %s as "%s"', (failure, text) => {
    expect(import_error_text(failure)).toBe(text);
  });
});
