import { useEffect, useState } from 'react';

export type Loaded<T> = { state: 'idle' } | { state: 'loading' } | { state: 'ok'; value: T } | { state: 'failed'; error: unknown };

// Loads the answer for `key` whenever the key changes; an answer that arrives
// after the key moved on (or the component went) is dropped, so a slow reply
// for an earlier champion, lane or mode never replaces the current one. A
// null load means nothing is due.
export function useLatest<T>(key: string, load: (() => Promise<T>) | null): Loaded<T> {
  const [loaded, setLoaded] = useState<{ key: string; value: Loaded<T> }>({ key: '', value: { state: 'idle' } });
  const due = load !== null;
  useEffect(() => {
    if (!load) return;
    let current = true;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a new key shows loading until its own answer arrives
    setLoaded({ key, value: { state: 'loading' } });
    load().then(
      (value) => current && setLoaded({ key, value: { state: 'ok', value } }),
      (error: unknown) => current && setLoaded({ key, value: { state: 'failed', error } }),
    );
    return () => {
      current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the key names everything the load reads
  }, [key, due]);
  if (!due) return { state: 'idle' };
  return loaded.key === key ? loaded.value : { state: 'loading' };
}
