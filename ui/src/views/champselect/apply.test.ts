import { describe, expect, it } from 'vitest';

import { NO_FREE_PAGE_TEXT } from '../../shared/build/import_builders';
import { BUILD_STATIC, build } from '../../test/build_fixture';
import { type ApplyCommands, apply_build } from './apply';

// Commands that record their order and fail where told.
function commands(failing: Partial<Record<keyof ApplyCommands, string>> = {}) {
  const called: string[] = [];
  const step = (name: keyof ApplyCommands) => (arg: unknown) => {
    called.push(`${name} ${JSON.stringify(arg)}`);
    const failure = failing[name];
    return failure === undefined ? Promise.resolve(null) : Promise.reject(failure);
  };
  return {
    called,
    api: { importRunes: step('importRunes'), applyChampSelectSpells: step('applyChampSelectSpells'), importItemSet: step('importItemSet') },
  };
}

const on = { spells: true, items: true };
const PAGE = 'Rune page: Tarnwick · Ahri Mid.';

describe('applying a build to the lobby', () => {
  it('writes runes, then spells, then the item set, and says so', async () => {
    const fake = commands();
    const result = await apply_build(fake.api, BUILD_STATIC, build(), on, false);
    expect(fake.called.map((call) => call.split(' ')[0])).toEqual(['importRunes', 'applyChampSelectSpells', 'importItemSet']);
    expect(fake.called[1]).toBe('applyChampSelectSpells [4,14]');
    expect(result).toEqual({ text: `Applied: runes, spells, item set. ${PAGE}`, error: false });
  });

  it.each([
    ['a rune failure stops it', { importRunes: 'League client is not running' }, on, false, 1, 'League client is not running', true],
    ['a full inventory gives its own sentence', { importRunes: 'NO_FREE_PAGE' }, on, false, 1, NO_FREE_PAGE_TEXT, true],
    [
      'spell and item failures show beside what applied',
      { applyChampSelectSpells: 'Spells can only be set during champ select.', importItemSet: 'NOT_FOUND' },
      on,
      false,
      3,
      `Applied: runes. ${PAGE} Spells: Spells can only be set during champ select. Item set: Not found.`,
      true,
    ],
    ['with both preferences off only the rune page goes', {}, { spells: false, items: false }, false, 1, `Applied: runes. ${PAGE}`, false],
    ['ARAM: Mayhem sends no runes and names no page', {}, on, true, 2, 'Applied: spells, item set.', false],
    ['with nothing ticked and no runes nothing goes', {}, { spells: false, items: false }, true, 0, 'Nothing to apply: tick Summoner spells or Item set.', false],
  ] as const)('%s', async (_, failing, prefs, noRunes, calls, text, error) => {
    const fake = commands(failing);
    const result = await apply_build(fake.api, BUILD_STATIC, build(), prefs, noRunes);
    expect(fake.called).toHaveLength(calls);
    expect(fake.called.some((call) => call.startsWith('importRunes'))).toBe(!noRunes && calls > 0);
    expect(result).toEqual({ text, error });
  });
});
