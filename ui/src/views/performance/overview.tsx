import { useState } from 'react';

import type { PerformanceState, Report, StaticData, Vexa } from '../../api/types';
import { AREA_TEXTS } from '../../shared/charts/area_texts';
import { strengths_line } from '../../shared/charts/strengths';
import { VexaBadge, area_colour } from '../../shared/charts/vexa_badge';
import { JobBar } from '../../shared/components/job_bar';
import { ErrorBox, Loading } from '../../shared/components/status';
import { ChampionCard } from './champion_card';
import { type Who, index_locked_text, running_line, tilt_line } from './perf_texts';

interface OverviewProps {
  sd: StaticData;
  state: PerformanceState | null;
  error: string | null;
  who: Who;
  owner: string | null;
}

// The report: the index panel and one card per champion and role, with the
// refresh's progress above them while it runs.
export function Overview({ sd, state, error, who, owner }: OverviewProps) {
  const [open_card, setOpenCard] = useState<number | null>(null);
  const running = state?.running ?? false;
  const report = state?.report ?? null;
  return (
    <div className="perf-overview">
      {state?.busyOther && !running && (
        <p className="muted">
          A refresh for {state.label || 'your account'} is still running. Refresh is available when it's done.
        </p>
      )}
      {state && running && (
        <div className="perf-running">
          <div>{running_line(state, who)}</div>
          <JobBar done={state.done} total={state.total} label="Refresh progress" />
          <p className="muted small">
            Showing results from the games loaded so far. You can switch tabs; the refresh keeps running. New games count
            against Riot's rate limit, so a big refresh can take a couple of minutes.
          </p>
        </div>
      )}
      {error !== null && <ErrorBox message={error} />}
      {state?.error && <ErrorBox message={state.error} />}
      {state === null && <Loading />}
      {state && !report && !running && (
        <p className="muted">
          No results yet. Press Refresh to analyse {who.possessive} last 100 ranked games (Solo/Duo and Flex). Nothing is
          fetched until you do.
        </p>
      )}
      {report && (
        <>
          {!running &&
            report.notes.map((note, index) => (
              <p key={index} className="muted small">
                {note}
              </p>
            ))}
          <IndexPanel report={report} who={who} owner={owner} />
          {report.cards.length === 0 && !running && (
            <p className="muted">
              No champion has 5 or more ranked games in {who.possessive} last {report.rankedGamesScanned}.
            </p>
          )}
          <div className="perf-cards">
            {report.cards.map((card, index) => (
              <ChampionCard
                key={`${card.championId}:${card.role}`}
                sd={sd}
                card={card}
                tier={report.tier}
                who={who}
                owner={owner}
                open={open_card === index}
                onToggle={() => setOpenCard((shown) => (shown === index ? null : index))}
              />
            ))}
          </div>
        </>
      )}
    </div>
  );
}

function IndexPanel({ report, who, owner }: { report: Report; who: Who; owner: string | null }) {
  const vexa = report.vexa;
  if (!vexa) {
    return (
      <section className="panel perf-index">
        <h2>{who.title} Tarnwick Index</h2>
        <p>{index_locked_text(report.vexaGames, who)}</p>
      </section>
    );
  }
  return (
    <section className="panel perf-index">
      <h2>
        {who.title} Tarnwick Index <span className="muted">{who.title} VEXA</span>
      </h2>
      <div className="perf-index-body">
        <VexaBadge vexa={vexa} size={340} labels owner={owner} />
        <div>
          <p>{strengths_line(vexa)}</p>
          <p className="muted small">
            Percentile vs. {who.possessive} lane opponents across {vexa.games} games. 50 is {who.possessive} typical
            lane opponent.
          </p>
          <AreaExplanations vexa={vexa} />
        </div>
      </div>
    </section>
  );
}

function AreaExplanations({ vexa }: { vexa: Vexa }) {
  return (
    <details className="area-explanations">
      <summary>What do these mean?</summary>
      <dl>
        {vexa.areas.map((area) => (
          <div key={area.key}>
            <dt>
              {area.name} <span style={{ color: area_colour(area.score) }}>{area.score}</span>
            </dt>
            <dd className="small muted">{AREA_TEXTS[area.key] ?? ''}</dd>
            {area.key === 'composure' && (
              <dd className="small">{vexa.tilt ? tilt_line(vexa.tilt.dropPct, vexa.tilt.text) : vexa.tiltNote}</dd>
            )}
          </div>
        ))}
      </dl>
    </details>
  );
}
