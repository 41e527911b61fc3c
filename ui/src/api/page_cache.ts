// A short-lived cache in front of the read commands. It stores the pending
// call itself, so views that ask for the same key while a call runs share it;
// a failed call removes its own entry, so failures are never served again.

type Entry = { t: number; v: Promise<unknown> };

const SWEEP_ABOVE = 200;

const entries = new Map<string, Entry>();

export const SECOND = 1000;
export const MINUTE = 60 * SECOND;
export const HOUR = 60 * MINUTE;

export function cached<T>(key: string, lifetime: number, call: () => Promise<T>): Promise<T> {
  const now = Date.now();
  const hit = entries.get(key);
  if (hit && now - hit.t < lifetime) return hit.v as Promise<T>;

  const pending = call();
  const entry: Entry = { t: now, v: pending };
  entries.set(key, entry);
  pending.catch(() => {
    // Only this call's entry: a newer call under the key (after a forced
    // reload or a clear) keeps its own.
    if (entries.get(key) === entry) entries.delete(key);
  });

  if (entries.size > SWEEP_ABOVE) {
    for (const [other_key, other] of entries) {
      if (now - other.t > lifetime) entries.delete(other_key);
    }
  }
  return pending;
}

export function drop_cached(key: string): void {
  entries.delete(key);
}

// Keeps only the entries whose key passes; the rest load afresh next time.
export function keep_cached(keep: (key: string) => boolean): void {
  for (const key of [...entries.keys()]) {
    if (!keep(key)) entries.delete(key);
  }
}

export function clear_page_cache(): void {
  entries.clear();
}
