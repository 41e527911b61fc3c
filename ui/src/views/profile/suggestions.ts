// The search box's suggestions: players met before (at most three) ahead of
// the name search's results, at most eight in all.
import type { SearchAnswer, SearchResult, SeenPlayer } from '../../api/types';
import { format_tier } from '../../shared/format';

export const MAX_SEEN = 3;
export const MAX_SUGGESTIONS = 8;
export const MIN_NAME = 2;

export interface Suggestion {
  key: string;
  gameName: string;
  tagLine: string;
  puuid: string | null; // players met before only
  iconId: number | null;
  championId: number | null;
  level: number | null;
  rank: string | null;
  games: number | null;
}

export function normalize_name(text: string): string {
  return text.toLowerCase().replace(/\s+/gu, '');
}

// At the last "#": the name and the tag, both normalised; no tag without "#".
export function split_riot_id(text: string): { name: string; tag: string | null } {
  const at = text.lastIndexOf('#');
  if (at < 0) return { name: normalize_name(text), tag: null };
  return { name: normalize_name(text.slice(0, at)), tag: normalize_name(text.slice(at + 1)) };
}

const DIVISION_NUMERALS = ['', 'I', 'II', 'III', 'IV'];

export function search_rank_text(result: SearchResult): string | null {
  if (!result.tier) return null;
  const tier = format_tier(result.tier, DIVISION_NUMERALS[result.division] ?? String(result.division));
  return result.lp != null ? `${tier} · ${result.lp} LP` : tier;
}

const key_of = (gameName: string, tagLine: string) => normalize_name(`${gameName}#${tagLine}`);

export function build_suggestions(text: string, seen: readonly SeenPlayer[], answer: SearchAnswer | null): Suggestion[] {
  const { name, tag } = split_riot_id(text.trim());
  if (name.length < MIN_NAME) return [];
  const tag_fits = (tagLine: string) => tag === null || normalize_name(tagLine).startsWith(tag);

  const results = new Map<string, SearchResult>();
  for (const result of answer?.results ?? []) {
    if (tag_fits(result.tagLine)) {
      const key = key_of(result.gameName, result.tagLine);
      if (!results.has(key)) results.set(key, result);
    }
  }

  const out: Suggestion[] = [];
  const taken = new Set<string>();
  for (const player of seen) {
    if (out.length >= MAX_SEEN) break;
    if (!normalize_name(player.gameName).startsWith(name) || !tag_fits(player.tagLine)) continue;
    const key = key_of(player.gameName, player.tagLine);
    if (taken.has(key)) continue;
    const found = results.get(key);
    taken.add(key);
    out.push({
      key,
      gameName: player.gameName,
      tagLine: player.tagLine,
      puuid: player.puuid,
      iconId: found ? found.iconId : null,
      championId: player.lastChampionId || null,
      level: found ? found.level : null,
      rank: found ? search_rank_text(found) : null,
      games: player.games,
    });
  }
  for (const [key, result] of results) {
    if (out.length >= MAX_SUGGESTIONS) break;
    if (taken.has(key)) continue;
    taken.add(key);
    out.push({
      key,
      gameName: result.gameName,
      tagLine: result.tagLine,
      puuid: null,
      iconId: result.iconId,
      championId: null,
      level: result.level,
      rank: search_rank_text(result),
      games: null,
    });
  }
  return out;
}

// The meta line of a suggestion row: the parts that are present.
export function suggestion_meta(s: Suggestion): string {
  const parts: string[] = [];
  if (s.level !== null) parts.push(`Lv ${s.level}`);
  if (s.rank) parts.push(s.rank);
  if (s.games !== null) parts.push(`Seen in ${s.games} ${s.games > 1 ? 'games' : 'game'}`);
  return parts.length > 0 ? parts.join(' · ') : '\u00a0';
}

// The part of the typed text that the name search is asked for.
export function search_name(text: string): string {
  const at = text.indexOf('#');
  return (at < 0 ? text : text.slice(0, at)).trim();
}
