// The match history's list: pages merged without duplicates, and the record
// of the loaded games.
import type { HistoryPage, MatchSummary, Participant } from '../../api/types';

export const PAGE_SIZE = 20;

export const QUEUE_FILTERS: readonly { label: string; queue: number | null }[] = [
  { label: 'All', queue: null },
  { label: 'Solo/Duo', queue: 420 },
  { label: 'Flex', queue: 440 },
  { label: 'Draft', queue: 400 },
  { label: 'Quickplay', queue: 490 },
  { label: 'ARAM', queue: 450 },
  { label: 'Mayhem', queue: 2400 },
];

export interface HistoryList {
  matches: MatchSummary[];
  nextStart: number;
  done: boolean;
}

// A replacing load takes the page as it is; an appending one adds only games
// not listed yet, after the others, never re-sorting them.
export function merge_page(list: HistoryList | null, page: HistoryPage, append: boolean): HistoryList {
  if (!append || list === null) return { matches: page.matches, nextStart: page.nextStart, done: page.done };
  const known = new Set(list.matches.map((match) => match.id));
  const added = page.matches.filter((match) => !known.has(match.id));
  return { matches: [...list.matches, ...added], nextStart: page.nextStart, done: page.done };
}

// The oldest creation time among the loaded games: the next page starts
// before it so that games played meanwhile do not shift the pages.
export function before_of(matches: readonly MatchSummary[]): number | null {
  if (matches.length === 0) return null;
  return Math.min(...matches.map((match) => match.created));
}

export function player_in(match: MatchSummary, puuid: string): Participant | null {
  return match.participants.find((p) => p.puuid === puuid) ?? null;
}

export function record_of(matches: readonly MatchSummary[], puuid: string): { wins: number; losses: number } {
  let wins = 0;
  let losses = 0;
  for (const match of matches) {
    const me = player_in(match, puuid);
    if (!me || match.remake) continue;
    if (me.win) wins++;
    else losses++;
  }
  return { wins, losses };
}

export type ResultClass = 'win' | 'loss' | 'remake';

export function result_class(match: MatchSummary, player: Participant): ResultClass {
  if (match.remake) return 'remake';
  return player.win ? 'win' : 'loss';
}

export const RESULT_WORDS: Record<ResultClass, string> = { win: 'Win', loss: 'Loss', remake: 'Remake' };

export function cs_per_minute(cs: number, duration: number): string {
  return (cs / Math.max(1, duration / 60)).toFixed(1);
}
