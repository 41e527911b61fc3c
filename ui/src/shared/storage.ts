// The page's local-storage keys, all under "tarnwick.". Storage can be full,
// disabled or hold text from an older page: every read falls back to the
// caller's default and every failed write is ignored.

export const STORAGE_KEYS = {
  perfTab: 'tarnwick.perf.tab',
  compareRecent: 'tarnwick.compare.recent',
  liveStats: 'tarnwick.liveStats',
  liveTracker: (puuid: string) => `tarnwick.liveTracker.${puuid}`,
  apply: (context: 'champselect' | 'swift0' | 'swift1') => `tarnwick.apply.${context}`,
  showTeammateRanks: 'tarnwick.showTeammateRanks',
} as const;

export function read_text(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function write_text(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // A full or disabled storage only loses a preference.
  }
}

export function read_json<T>(key: string, fallback: T, valid: (value: unknown) => value is T): T {
  const text = read_text(key);
  if (text === null) return fallback;
  try {
    const value: unknown = JSON.parse(text);
    return valid(value) ? value : fallback;
  } catch {
    return fallback;
  }
}

export function write_json(key: string, value: unknown): void {
  write_text(key, JSON.stringify(value));
}

// The switches stored as "1"/"0" are on unless the stored text is "0".
export function read_switch(key: string): boolean {
  return read_text(key) !== '0';
}

export function write_switch(key: string, on: boolean): void {
  write_text(key, on ? '1' : '0');
}
