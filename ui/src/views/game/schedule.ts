// After a game ends Riot takes a while to publish it: the game view asks
// again after these waits (20, 40, 60 and 120 seconds after the first try).
export const POST_GAME_WAITS_MS = [20_000, 20_000, 20_000, 60_000];

export type GameLoadStep = { state: 'unavailable' } | { state: 'error'; failure: unknown } | { state: 'waiting'; next: number; waitMs: number };

// What a failed attempt n (from 0) leads to.
export function after_failure(failure: unknown, attempt: number, postGame: boolean): GameLoadStep {
  if (failure !== 'NOT_FOUND') {
    return { state: 'error', failure };
  }
  if (!postGame || attempt >= POST_GAME_WAITS_MS.length) return { state: 'unavailable' };
  return { state: 'waiting', next: attempt + 1, waitMs: POST_GAME_WAITS_MS[attempt] };
}
