import { useEffect, useMemo, useRef, useState } from 'react';

import { api } from '../../../api/commands';
import { error_message } from '../../../api/error_message';
import type { JobProgress, ProgressRow, RankSnapshot, StaticData } from '../../../api/types';
import { useEvent } from '../../../frame/use_event';
import { ErrorBox, Loading } from '../../../shared/components/status';
import { ChampionOptions, RoleOptions } from '../filter_options';
import { OlderPanel } from './older_panel';
import {
  DEFAULT_RANGE,
  RANGES,
  area_summary,
  champion_choices,
  filter_rows,
  game_tip,
  last_of,
  patch_markers,
  x_labels,
} from './progress';
import { type ChartInput, StatCharts, VexaTrend } from './progress_charts';
import { RankPanel } from './rank_panel';

// The signed-in player's ranked games over time, the recorded rank, and
// older games on request.
export default function ProgressView({ sd }: { sd: StaticData }) {
  const [rows, setRows] = useState<ProgressRow[] | null>(null);
  const [older, setOlder] = useState<JobProgress | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [older_error, setOlderError] = useState<string | null>(null);
  const [snapshots, setSnapshots] = useState<RankSnapshot[] | null>(null);
  const [rank_error, setRankError] = useState<string | null>(null);
  const [range, setRange] = useState(DEFAULT_RANGE);
  const [role, setRole] = useState('');
  const [champion, setChampion] = useState(0);
  const live = useRef(true);

  const load = () => {
    api.progress().then(
      (view) => {
        if (!live.current) return;
        setRows(view.rows);
        setOlder(view.older);
        setError(null);
      },
      (failure: unknown) => live.current && setError(error_message(failure)),
    );
  };

  useEvent('older-update', (job) => {
    setOlder(job);
    if (!job.running) load();
  });

  useEffect(() => {
    live.current = true;
    load();
    api.rankHistory().then(
      (history) => live.current && setSnapshots(Array.isArray(history?.snapshots) ? history.snapshots : []),
      (failure: unknown) => live.current && setRankError(error_message(failure)),
    );
    return () => {
      live.current = false;
    };
  }, []);

  const load_older = () => {
    setOlderError(null);
    api.loadOlderGames().then(
      (job) => live.current && setOlder(job),
      (failure: unknown) => live.current && setOlderError(error_message(failure)),
    );
  };

  const all = useMemo(() => rows ?? [], [rows]);
  const count = RANGES.find((r) => r.label === range)?.count ?? null;
  const filtered = useMemo(() => filter_rows(all, role, champion), [all, role, champion]);
  const shown = useMemo(() => last_of(filtered, count), [filtered, count]);
  const input: ChartInput = useMemo(
    () => ({
      filtered,
      shown,
      tips: shown.map((row) => game_tip(row, sd)),
      markers: patch_markers(shown),
      xLabels: x_labels(shown),
    }),
    [filtered, shown, sd],
  );
  const champions = useMemo(() => champion_choices(all, role, sd), [all, role, sd]);
  const summary = useMemo(() => area_summary(shown), [shown]);

  return (
    <div className="progress">
      {error !== null && <ErrorBox message={error} />}
      {rows === null && error === null && <Loading />}
      {rows !== null && (
        <>
          <div className="progress-filters">
            <select aria-label="Range" value={range} onChange={(e) => setRange(e.target.value)}>
              {RANGES.map((r) => (
                <option key={r.label} value={r.label}>
                  {r.label}
                </option>
              ))}
            </select>
            <select
              aria-label="Role"
              value={role}
              onChange={(e) => {
                setRole(e.target.value);
                setChampion(0);
              }}
            >
              <RoleOptions />
            </select>
            <select aria-label="Champion" value={champion} onChange={(e) => setChampion(Number(e.target.value))}>
              <ChampionOptions choices={champions} />
            </select>
            <span className="muted small">
              {shown.length} of {all.length} loaded ranked games
            </span>
          </div>
          {summary && <p className="progress-summary">{summary}</p>}
          <VexaTrend input={input} />
          <StatCharts input={input} />
        </>
      )}
      <RankPanel snapshots={snapshots} error={rank_error} />
      <OlderPanel job={older} error={older_error} onLoad={load_older} />
    </div>
  );
}
