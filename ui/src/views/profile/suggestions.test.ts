import { describe, expect, it } from 'vitest';

import type { SearchAnswer, SearchResult, SeenPlayer } from '../../api/types';
import { build_suggestions, search_name, split_riot_id, suggestion_meta } from './suggestions';

const seen = (gameName: string, tagLine: string, games = 2): SeenPlayer => ({
  puuid: `p-${gameName}`,
  gameName,
  tagLine,
  games,
  lastPlayed: 0,
  lastChampionId: 7,
});
const result = (gameName: string, tagLine: string, extra: Partial<SearchResult> = {}): SearchResult => ({
  gameName,
  tagLine,
  iconId: 11,
  level: 30,
  tier: 'GOLD',
  division: 2,
  lp: 40,
  ...extra,
});
const answer = (...results: SearchResult[]): SearchAnswer => ({ results, ok: true });

describe('suggestions', () => {
  it.each([
    ['Al Ex#EU W', { name: 'alex', tag: 'euw' }],
    ['a#b#c', { name: 'a#b', tag: 'c' }],
    ['Bob', { name: 'bob', tag: null }],
  ])('split_riot_id(%j)', (text, split) => expect(split_riot_id(text)).toEqual(split));

  it('keeps the players and results whose name and tag start with the typed ones (Al#EU)', () => {
    const list = build_suggestions(
      'Al#EU',
      [seen('Alice', 'EUW'), seen('Alan', 'NA1'), seen('Bob', 'EUW')],
      answer(result('Alfred', 'EUNE'), result('Al', 'KR1')),
    );
    expect(list.map((s) => `${s.gameName}#${s.tagLine}`)).toEqual(['Alice#EUW', 'Alfred#EUNE']);
  });

  it('shows a seen player that is also a result once, with the result’s icon, level and rank', () => {
    const [only, ...rest] = build_suggestions('ali', [seen('Ali Ce', 'EUW', 1)], answer(result('alice', 'euw')));
    expect(rest).toEqual([]);
    expect(only).toMatchObject({ puuid: 'p-Ali Ce', iconId: 11, level: 30, rank: 'Gold II · 40 LP', games: 1 });
    expect(suggestion_meta(only)).toBe('Lv 30 · Gold II · 40 LP · Seen in 1 game');
  });

  it('takes at most 3 seen players and 8 suggestions in all, and nothing for one letter', () => {
    const players = ['Aa1', 'Aa2', 'Aa3', 'Aa4'].map((n) => seen(n, 'X'));
    const results = Array.from({ length: 9 }, (_, i) => result(`Aab${i}`, 'X'));
    const list = build_suggestions('aa', players, answer(...results));
    expect(list.filter((s) => s.puuid !== null).map((s) => s.gameName)).toEqual(['Aa1', 'Aa2', 'Aa3']);
    expect(list).toHaveLength(8);
    expect(build_suggestions('a', players, answer(...results))).toEqual([]);
  });

  it('writes the meta line from the parts present, a blank without any', () => {
    const [bare] = build_suggestions('zed', [], answer(result('Zed', 'X', { tier: '', level: 0 })));
    expect(suggestion_meta({ ...bare, level: null })).toBe('\u00a0');
    const [apex] = build_suggestions('zed', [], answer(result('Zed', 'X', { tier: 'MASTER', lp: 210 })));
    expect(apex.rank).toBe('Master · 210 LP');
  });

  it('asks the name search for the text before the first "#"', () => {
    expect(search_name('  Al #EU#x')).toBe('Al');
  });
});
