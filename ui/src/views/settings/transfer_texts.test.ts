import { describe, expect, it } from 'vitest';

import { category } from '../../test/settings_fixture';
import { apply_message, category_state, chosen_total, initially_chosen, total_text } from './transfer_texts';

describe('settings transfer texts', () => {
  it('starts with the default categories that change something and totals the chosen ones', () => {
    const categories = [category('keybinds', 3), category('gameplay', 0), category('sound', 4, { defaultOn: false })];
    const chosen = initially_chosen(categories);
    expect([...chosen]).toEqual(['keybinds']);
    expect(chosen_total(categories, chosen)).toBe(3);
    expect(chosen_total(categories, new Set(['keybinds', 'sound']))).toBe(7);
  });

  it.each([
    [category('a', 0, { inFile: false }), 'not in this file'],
    [category('a', 0), 'same as yours'],
    [category('a', 1), '1 change'],
    [category('a', 2), '2 changes'],
  ])('category state %#', (c, text) => expect(category_state(c)).toBe(text));

  it.each([
    [0, 'Nothing selected changes your settings.'],
    [1, 'This changes 1 setting in your League client. Your current settings are backed up first, and Undo last settings change puts them back.'],
    [5, 'This changes 5 settings in your League client. Your current settings are backed up first, and Undo last settings change puts them back.'],
  ])('total %d', (total, text) => expect(total_text(total)).toBe(text));

  it.each([
    [{ changed: 0, notApplied: 0 }, 'Nothing to change: your settings already match.', false],
    [{ changed: 1, notApplied: 0 }, 'Done: 1 setting changed in your League client. They apply to your next game. Changed your mind? Use Undo last settings change.', false],
    [{ changed: 4, notApplied: 2 }, "Done: 4 settings changed in your League client. They apply to your next game. 2 couldn't be applied. Changed your mind? Use Undo last settings change.", true],
  ])('apply message %#', (outcome, text, error) => expect(apply_message(outcome)).toEqual({ text, error }));
});
