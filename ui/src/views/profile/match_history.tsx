import { useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { StaticData } from '../../api/types';
import { type PlayerTarget, useFrame } from '../../frame/frame_context';
import { ErrorBox, Loading } from '../../shared/components/status';
import { win_rate } from '../../shared/format';
import { type HistoryList, PAGE_SIZE, QUEUE_FILTERS, before_of, merge_page, player_in, record_of } from './history';
import { MatchRow } from './match_row';

interface MatchHistoryProps {
  sd: StaticData;
  player: PlayerTarget;
}

// The paged, filterable list of the player's games.
export function MatchHistory({ sd, player }: MatchHistoryProps) {
  const frame = useFrame();
  const [queue, setQueue] = useState<number | null>(null);
  const [list, setList] = useState<HistoryList | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [open, setOpen] = useState<string | null>(null);
  // What the list is for; a page asked for anything else is dropped.
  const shown = useRef('');
  const list_ref = useRef<HistoryList | null>(null);

  const load = (start: number, append: boolean) => {
    const key = `${player.platform}\n${player.puuid}\n${queue ?? ''}`;
    const before = append ? before_of(list_ref.current?.matches ?? []) : null;
    setLoading(true);
    setError(null);
    api.history(player.platform, player.puuid, start, PAGE_SIZE, queue, before).then(
      (page) => {
        if (shown.current !== key) return;
        const next = merge_page(list_ref.current, page, append);
        list_ref.current = next;
        setList(next);
        setLoading(false);
      },
      (failure: unknown) => {
        if (shown.current !== key) return;
        setError(error_message(failure));
        setLoading(false);
      },
    );
  };

  useEffect(() => {
    shown.current = `${player.platform}\n${player.puuid}\n${queue ?? ''}`;
    list_ref.current = null;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a new player, platform or filter starts the list over
    setList(null);
    setOpen(null);
    load(0, false);
    return () => {
      shown.current = '';
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- a new player, platform or filter starts the list over
  }, [player.platform, player.puuid, queue]);

  const games = (list?.matches ?? []).filter((match) => player_in(match, player.puuid) !== null);
  const record = record_of(games, player.puuid);

  return (
    <section className="history">
      <div className="history-head">
        <h2>Match history</h2>
        {games.length > 0 && (
          <span className="muted">
            {record.wins}W {record.losses}L · {win_rate(record.wins, record.losses)}%
          </span>
        )}
        <button type="button" disabled={loading} onClick={frame.refreshPlayerData}>
          Refresh
        </button>
      </div>
      <div className="chips" role="group" aria-label="Queue">
        {QUEUE_FILTERS.map((filter) => (
          <button
            key={filter.label}
            type="button"
            className={filter.queue === queue ? 'chip active' : 'chip'}
            aria-pressed={filter.queue === queue}
            onClick={() => setQueue(filter.queue)}
          >
            {filter.label}
          </button>
        ))}
      </div>
      {error !== null && <ErrorBox message={error} />}
      <div className="match-list">
        {games.length === 0 && !loading && error === null && <p className="muted">No games found.</p>}
        {games.map((match) => (
          <MatchRow
            key={match.id}
            sd={sd}
            match={match}
            player={player}
            open={open === match.id}
            onToggle={() => setOpen((now) => (now === match.id ? null : match.id))}
          />
        ))}
      </div>
      <div className="history-foot">
        {games.length > 0 && <span className="muted">Showing {games.length} games</span>}
        {loading && <Loading />}
        {list !== null && !list.done && (
          <button
            type="button"
            className="accent-button secondary"
            disabled={loading}
            onClick={() => load(list.nextStart, true)}
          >
            Load {PAGE_SIZE} more
          </button>
        )}
        {list?.done && <span className="muted">End of available history</span>}
      </div>
    </section>
  );
}
