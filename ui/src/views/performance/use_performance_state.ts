import { useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { PerfPlayer, PerformanceState } from '../../api/types';
import { useEvent } from '../../frame/use_event';

export interface PerformanceFollow {
  state: PerformanceState | null;
  error: string | null;
  refresh: () => void;
}

// The refresh state of one player (null: the signed-in player), from the
// first answer and then from "perf-update". Events of another player's
// refresh are not shown, but the end of one asks again, so a Refresh button
// held back by it becomes usable.
export function usePerformanceState(player: PerfPlayer | null): PerformanceFollow {
  const [state, setState] = useState<PerformanceState | null>(null);
  const [error, setError] = useState<string | null>(null);
  const followed = useRef<string | null>(null);
  const live = useRef(true);
  const asked = useRef(0);

  const load = () => {
    const round = ++asked.current;
    api.performanceState(player).then(
      (answer) => {
        if (!live.current || round !== asked.current) return;
        followed.current = answer.puuid;
        setState(answer);
      },
      (failure: unknown) => {
        if (live.current && round === asked.current) setError(error_message(failure));
      },
    );
  };

  // Subscribed before the first question, so no event falls between them.
  useEvent('perf-update', (event) => {
    const mine = followed.current === null ? player === null && event.label === '' : event.puuid === followed.current;
    if (mine) {
      if (followed.current === null) followed.current = event.puuid;
      setState(event);
    } else if (!event.running) {
      load();
    }
  });

  useEffect(() => {
    live.current = true;
    load();
    return () => {
      live.current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the frame makes a new view for each player
  }, []);

  const refresh = () => {
    setError(null);
    api.startPerformanceRefresh(player).then(
      (answer) => {
        if (!live.current) return;
        followed.current = answer.puuid;
        asked.current++; // an older question's answer must not replace this one
        setState(answer);
      },
      (failure: unknown) => {
        if (live.current) setError(error_message(failure));
      },
    );
  };

  return { state, error, refresh };
}
