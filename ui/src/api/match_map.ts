// Match summaries by id, in insertion order, at most MATCH_MAP_LIMIT of them.
// A finished match never changes, so an entry stays until it is pushed out.
import type { MatchSummary } from './types';

export const MATCH_MAP_LIMIT = 300;

const summaries = new Map<string, MatchSummary>();

export function unknown_match_ids(ids: readonly string[]): string[] {
  return [...new Set(ids.filter((id) => !summaries.has(id)))];
}

export function remember_matches(answered: readonly MatchSummary[]): void {
  for (const summary of answered) summaries.set(summary.id, summary);
  const excess = summaries.size - MATCH_MAP_LIMIT;
  if (excess <= 0) return;
  let removed = 0;
  for (const id of summaries.keys()) {
    if (removed === excess) break;
    summaries.delete(id);
    removed += 1;
  }
}

// The summaries held for the asked ids, in the asked order; unknown ids are
// left out.
export function known_matches(ids: readonly string[]): MatchSummary[] {
  const found: MatchSummary[] = [];
  for (const id of ids) {
    const summary = summaries.get(id);
    if (summary) found.push(summary);
  }
  return found;
}
