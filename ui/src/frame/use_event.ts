import { useEffect, useRef } from 'react';

import { type EventName, type EventPayloads, on_event } from '../api/bridge';

// Listens to one back-end event while the component is mounted; the latest
// handler given is the one called.
export function useEvent<E extends EventName>(event: E, handler: (payload: EventPayloads[E]) => void): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => {
    let current = true;
    let stop: (() => void) | null = null;
    void on_event(event, (payload) => {
      if (current) latest.current(payload);
    }).then((unsubscribe) => {
      if (current) stop = unsubscribe;
      else unsubscribe();
    });
    return () => {
      current = false;
      stop?.();
    };
  }, [event]);
}
