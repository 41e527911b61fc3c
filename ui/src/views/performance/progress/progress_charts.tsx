import { useMemo, useState } from 'react';

import type { ProgressRow } from '../../../api/types';
import { type ChartMarker, LineChart } from '../../../shared/charts/line_chart';
import { ROLLING_WINDOW } from '../../../shared/charts/series';
import { AREAS, STAT_CHARTS, type StatChart, index_value, need_sentence, range_average, stat_head } from './progress';

export const TEAL = '#58D6D0';
const ZERO_TO_HUNDRED = [
  { value: 0, label: '0' },
  { value: 50, label: '50' },
  { value: 100, label: '100' },
];

export interface ChartInput {
  filtered: readonly ProgressRow[]; // every row of the filters
  shown: readonly ProgressRow[]; // the range's last rows of them
  tips: readonly string[];
  markers: readonly ChartMarker[];
  xLabels: readonly [string, string] | undefined;
}

// Per-game VEXA against the lane opponent, overall or one area, with the
// 10-game rolling average.
export function VexaTrend({ input }: { input: ChartInput }) {
  const [area, setArea] = useState<number | null>(null);
  const { filtered, shown, tips, markers, xLabels } = input;
  const name = area === null ? 'Overall VEXA' : AREAS[area].name;
  const games = useMemo(() => shown.map((row) => index_value(row, area)), [shown, area]);
  const average = useMemo(
    () => range_average(filtered.map((row) => index_value(row, area)), shown.length),
    [filtered, shown.length, area],
  );
  const have = games.filter((value) => value !== null).length;
  return (
    <section className="panel progress-panel">
      <div className="panel-head">
        <h2>VEXA trend</h2>
        <select className="end" aria-label="VEXA area" value={area ?? ''} onChange={(e) => setArea(e.target.value === '' ? null : Number(e.target.value))}>
          <option value="">Overall VEXA</option>
          {AREAS.map((a, index) => (
            <option key={a.key} value={index}>
              {a.name}
            </option>
          ))}
        </select>
      </div>
      {have < ROLLING_WINDOW ? (
        <p className="muted">{need_sentence(have, 'games with a clear lane opponent')}</p>
      ) : (
        <>
          <LineChart
            title={`${name} per game, with a 10-game rolling average`}
            height={190}
            yMin={0}
            yMax={100}
            ticks={ZERO_TO_HUNDRED}
            reference
            markers={markers}
            tips={tips}
            xLabels={xLabels}
            series={[
              { label: 'This game', values: games, colour: TEAL, width: 0, dots: true, opacity: 0.45 },
              { label: '10-game average', values: average, colour: TEAL },
            ]}
          />
          <p className="muted small">
            Game VEXA vs. your lane opponent (50 = even). Dots are single games; the line is the 10-game rolling average.
            {markers.length > 0 && ' Vertical lines mark patch changes.'}
          </p>
        </>
      )}
    </section>
  );
}

function StatPanel({ chart, input }: { chart: StatChart; input: ChartInput }) {
  const { filtered, shown, tips, markers, xLabels } = input;
  const values = useMemo(() => shown.map(chart.value), [shown, chart]);
  const average = useMemo(() => range_average(filtered.map(chart.value), shown.length), [filtered, shown.length, chart]);
  if (shown.length < ROLLING_WINDOW) {
    return (
      <section className="panel stat-chart">
        <h3>{chart.label}</h3>
        <p className="muted small">{need_sentence(shown.length, 'ranked games')}</p>
      </section>
    );
  }
  const head = stat_head(chart, values);
  const fixed = chart.averageOnly ? { yMin: 0, yMax: 100 } : {};
  return (
    <section className="panel stat-chart">
      <h3>
        {chart.label} <strong>{head.mean}</strong> <span className={`small ${head.tone}`}>{head.change}</span>
      </h3>
      <LineChart
        title={`${chart.label} per game with a 10-game rolling average`}
        height={120}
        {...fixed}
        format={chart.format}
        markers={markers}
        tips={tips}
        xLabels={xLabels}
        series={[
          ...(chart.averageOnly
            ? []
            : [{ label: 'This game', values, colour: TEAL, width: 0, dots: true, opacity: 0.4 }]),
          { label: '10-game average', values: average, colour: TEAL },
        ]}
      />
      {chart.lowerBetter && <p className="muted small">Lower is better.</p>}
    </section>
  );
}

export function StatCharts({ input }: { input: ChartInput }) {
  return (
    <div className="stat-charts">
      {STAT_CHARTS.map((chart) => (
        <StatPanel key={chart.label} chart={chart} input={input} />
      ))}
    </div>
  );
}
