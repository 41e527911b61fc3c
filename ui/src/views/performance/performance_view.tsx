import '../views.css';
import './performance.css';

import { Suspense, lazy, useState } from 'react';

import type { PerfPlayer } from '../../api/types';
import { useFrame } from '../../frame/frame_context';
import { TabList } from '../../shared/components/tab_list';
import { Overview } from './overview';
import { PERF_TABS, type PerfTab, store_perf_tab, stored_perf_tab } from './perf_tabs';
import { updated_line, who_for } from './perf_texts';
import { usePerformanceState } from './use_performance_state';

// Progress and Compare load the first time they open, so the overview
// alone stays small.
const ProgressPanel = lazy(() => import('./progress/progress_view'));
const ComparePanel = lazy(() => import('./compare/compare_view'));

// The Performance tab: the signed-in player's report with Progress and
// Compare beside it, or another player's report alone.
export default function PerformanceView() {
  const frame = useFrame();
  const chosen = frame.perfPlayer;
  // Asking for oneself by name is the signed-in view.
  const other = chosen && chosen.puuid !== '' && chosen.puuid !== frame.identity?.puuid ? chosen : null;
  return <PlayerPerformance key={other?.puuid ?? ''} other={other} />;
}

function PlayerPerformance({ other }: { other: PerfPlayer | null }) {
  const frame = useFrame();
  const { state, error, refresh } = usePerformanceState(other);
  const [tab, setTab] = useState<PerfTab>(() => (other ? 'overview' : stored_perf_tab()));
  const who = who_for(other?.label ?? null);
  const owner = other ? other.label.split('#')[0] : null;
  const sd = frame.staticData;
  if (!sd) return null;

  const running = state?.running ?? false;
  const report = state?.report ?? null;
  const choose = (next: PerfTab) => {
    setTab(next);
    store_perf_tab(next);
  };
  const tab_id = (key: PerfTab) => `perf-tab-${key}`;

  return (
    <div className="view performance" data-view="performance">
      <header className="perf-head">
        <div>
          <h1>{other ? `Performance · ${other.label}` : 'Performance'}</h1>
          {report && !running && <div className="muted small">{updated_line(report)}</div>}
          {other && (
            <button type="button" className="link-button" onClick={() => frame.setPerfPlayer(null)}>
              Back to my performance
            </button>
          )}
        </div>
        {tab === 'overview' && (
          <button
            type="button"
            className="accent-button"
            disabled={state === null || running || state.busyOther}
            onClick={refresh}
          >
            {running ? 'Refreshing…' : 'Refresh'}
          </button>
        )}
      </header>
      {!other && <TabList label="Performance" tabs={PERF_TABS} current={tab} idOf={tab_id} onChoose={choose} />}
      <div role={other ? undefined : 'tabpanel'} aria-labelledby={other ? undefined : tab_id(tab)}>
        {tab === 'overview' && <Overview sd={sd} state={state} error={error} who={who} owner={owner} />}
        <Suspense fallback={null}>
          {tab === 'progress' && <ProgressPanel sd={sd} />}
          {tab === 'compare' && <ComparePanel sd={sd} />}
        </Suspense>
      </div>
    </div>
  );
}
