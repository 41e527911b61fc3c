import { useMemo, useState } from 'react';

import type { RankSnapshot } from '../../../api/types';
import { LineChart } from '../../../shared/charts/line_chart';
import { format_tier } from '../../../shared/format';
import { TEAL } from './progress_charts';
import {
  queue_snapshots,
  queues_present,
  rank_marks,
  rank_position,
  rank_ticks,
  rank_tip,
  short_date,
} from './rank';

const no_text = () => '';

// The rank Tarnwick recorded for the signed-in player, one queue at a time.
export function RankPanel({ snapshots, error }: { snapshots: readonly RankSnapshot[] | null; error: string | null }) {
  const [chosen, setChosen] = useState('RANKED_SOLO_5x5');
  const queues = useMemo(() => queues_present(snapshots ?? []), [snapshots]);
  const queue = queues.some((q) => q.value === chosen) ? chosen : (queues[0]?.value ?? chosen);
  const ordered = useMemo(() => queue_snapshots(snapshots ?? [], queue), [snapshots, queue]);
  const earliest = useMemo(
    () => (snapshots && snapshots.length > 0 ? Math.min(...snapshots.map((s) => s.recordedAt)) : null),
    [snapshots],
  );

  let content;
  if (error !== null) content = <p className="muted">Rank history isn't available right now ({error}).</p>;
  else if (snapshots === null) content = <p className="muted">Loading…</p>;
  else if (ordered.length < 2) {
    const only = ordered[0];
    content = (
      <p className="muted">
        Your rank is recorded each time your profile loads and your rank has changed. The chart appears after the second
        change
        {only && ` (recorded: ${format_tier(only.tier, only.division)} ${only.lp} LP)`}.
      </p>
    );
  } else {
    const positions = ordered.map(rank_position);
    const min = Math.min(...positions);
    const max = Math.max(...positions);
    content = (
      <>
        <LineChart
          title="Recorded LP over time"
          height={170}
          yMin={min - 40}
          yMax={max + 40}
          ticks={rank_ticks(min, max)}
          format={no_text}
          tips={ordered.map(rank_tip)}
          points={rank_marks(ordered)}
          xLabels={[short_date(ordered[0].recordedAt), short_date(ordered[ordered.length - 1].recordedAt)]}
          series={[{ label: 'Rank', values: positions, colour: TEAL }]}
        />
        <p className="muted small">Only ranks Tarnwick recorded. ▲ promotion, ▼ demotion.</p>
      </>
    );
  }

  return (
    <section className="panel progress-panel">
      <div className="panel-head">
        <h2>Rank</h2>
        {earliest !== null && <span className="muted small">Recorded since {new Date(earliest).toLocaleDateString()}</span>}
        {queues.length > 1 && (
          <div className="pills end" role="group" aria-label="Queue">
            {queues.map((q) => (
              <button
                key={q.value}
                type="button"
                className={q.value === queue ? 'pill active' : 'pill'}
                aria-pressed={q.value === queue}
                onClick={() => setChosen(q.value)}
              >
                {q.label}
              </button>
            ))}
          </div>
        )}
      </div>
      {content}
    </section>
  );
}
