import { describe, expect, it } from 'vitest';

import type { LaneMetaRow } from '../../api/types';
import { BUILD_STATIC } from '../../test/build_fixture';
import { class_text, guess_lane_opponent, is_bought, item_tooltip, live_argument, tips_key, type TipsInputs } from './matchup_tips';

const row = (champion: string, position: string, roleRate: number): LaneMetaRow => ({
  position,
  champion,
  tier: 1,
  rank: 1,
  winRate: 0.5,
  pickRate: 0.1,
  banRate: 0,
  roleRate,
});

// Ahri mostly mid; Zed mid over top; Lux mostly support; Garen top.
const META = [row('Ahri', 'mid', 0.9), row('Zed', 'mid', 0.7), row('Zed', 'top', 0.2), row('Lux', 'support', 0.6), row('Lux', 'mid', 0.3), row('Garen', 'top', 0.95)];

describe('the lane-opponent guess', () => {
  it.each([
    ['the one enemy whose main lane is mine', 'mid', [238, 86], 238],
    ["the player's own main lane without an assigned one", null, [86, 238], 238],
    ['none when two enemies fit my lane', 'top', [86, 86], null],
    ['none when every enemy mains another lane', 'jungle', [238, 86, 99], null],
    ['never an enemy without lane-meta rows', 'mid', [145], null],
  ] as const)('gives %s', (_, lane, enemies, opponent) => {
    expect(guess_lane_opponent(META, BUILD_STATIC, 103, lane, [...enemies])).toBe(opponent);
  });
});

describe('the tips request', () => {
  const inputs: TipsInputs = {
    championId: 103,
    myLane: 'mid',
    enemies: [238, 86, 99],
    laneOpponent: null,
    keystone: 8112,
    buildItems: [6655],
    live: null,
  };

  it('asks the same for the same enemies in another order, and anew for other enemies', () => {
    expect(tips_key({ ...inputs, enemies: [99, 238, 86] })).toBe(tips_key(inputs));
    expect(tips_key({ ...inputs, enemies: [99, 238] })).not.toBe(tips_key(inputs));
  });

  it('sends live items without empty slots and never the gold', () => {
    const live = { myItems: [6655, 0, 1052], gold: 1234.9, enemies: [{ championId: 238, items: [0, 3142], kills: 1, deaths: 2, assists: 3, level: 9 }] };
    expect(live_argument(live)).toEqual({ myItems: [6655, 1052], enemies: [{ championId: 238, items: [3142], kills: 1, deaths: 2, assists: 3, level: 9 }] });
    expect(tips_key({ ...inputs, live: { ...live, gold: 5 } })).toBe(tips_key({ ...inputs, live }));
  });
});

describe('the tips texts', () => {
  it.each([
    ['ap', '', 'Your build: AP'],
    ['ap', 'keystone 8112 and items', 'Your build: AP (Electrocute and items)'],
    ['bruiser', 'keystone 1 first, keystone 8112 later', 'Your build: bruiser (keystone first, keystone 8112 later)'],
  ])('writes class %s with reason "%s"', (buildClass, reason, text) => {
    expect(class_text(BUILD_STATIC, buildClass, reason)).toBe(text);
  });

  it('counts an item as bought when held or built into a held item', () => {
    expect(is_bought(BUILD_STATIC, 6655, [6655])).toBe(true);
    expect(is_bought(BUILD_STATIC, 1052, [3089])).toBe(true);
    expect(is_bought(BUILD_STATIC, 3089, [1052])).toBe(false);
  });

  it('tips an item with its name, gold and description, dropping what is unknown', () => {
    expect(item_tooltip(BUILD_STATIC, 6655)).toBe("Luden's Companion\n2900 gold\nBurst");
    expect(item_tooltip(BUILD_STATIC, 7)).toBe('Item 7');
  });
});
