import '../views.css';
import './game.css';

import { useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { GameView as GameAnswer, StaticData } from '../../api/types';
import { type OpenGame, useFrame } from '../../frame/frame_context';
import { Loading } from '../../shared/components/status';
import { GameDetail } from './game_detail';
import { after_failure } from './schedule';

type LoadState =
  | { state: 'loading' }
  | { state: 'waiting'; attempt: number }
  | { state: 'unavailable' }
  | { state: 'error'; message: string }
  | { state: 'ready'; game: GameAnswer };

// One game of one player; drawn afresh for every new target.
export default function GameViewTab() {
  const frame = useFrame();
  const target = frame.game;
  return (
    <div className="view" data-view="game">
      <button type="button" className="link-button back-link" onClick={frame.backFromGame}>
        ← Back
      </button>
      {target && frame.staticData && (
        <GameLoader key={`${target.matchId}\n${target.puuid}`} sd={frame.staticData} target={target} />
      )}
    </div>
  );
}

function GameLoader({ sd, target }: { sd: StaticData; target: OpenGame }) {
  const [load, setLoad] = useState<LoadState>({ state: 'loading' });
  const retry = useRef<ReturnType<typeof setTimeout> | null>(null);
  const alive = useRef(true);

  const cancel_retry = () => {
    if (retry.current !== null) clearTimeout(retry.current);
    retry.current = null;
  };

  // post_game: whether a NOT_FOUND means "not published yet, ask again".
  const attempt = (n: number, post_game: boolean) => {
    cancel_retry();
    api.game(target.platform, target.puuid, target.matchId).then(
      (game) => alive.current && setLoad({ state: 'ready', game }),
      (failure: unknown) => {
        if (!alive.current) return;
        const step = after_failure(failure, n, post_game);
        if (step.state === 'error') setLoad({ state: 'error', message: error_message(step.failure) });
        else if (step.state === 'unavailable') setLoad({ state: 'unavailable' });
        else {
          setLoad({ state: 'waiting', attempt: step.next });
          retry.current = setTimeout(() => attempt(step.next, true), step.waitMs);
        }
      },
    );
  };

  useEffect(() => {
    alive.current = true;
    attempt(0, target.postGame);
    return () => {
      alive.current = false;
      cancel_retry();
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per target: the loader is keyed by it
  }, []);

  const refresh = () => {
    setLoad({ state: 'loading' });
    attempt(0, false);
  };

  switch (load.state) {
    case 'loading':
      return <Loading text="Loading game…" />;
    case 'waiting':
      return <div className="panel">Waiting for Riot to publish this match. Checking again shortly.</div>;
    case 'unavailable':
      return (
        <div className="panel">
          <p>Match data isn't available yet.</p>
          <button type="button" onClick={refresh}>
            Refresh
          </button>
        </div>
      );
    case 'error':
      return (
        <div className="panel">
          <p>{load.message}</p>
          <button type="button" onClick={refresh}>
            Refresh
          </button>
        </div>
      );
    case 'ready':
      return <GameDetail sd={sd} target={target} game={load.game} />;
  }
}
