import { useEffect, useRef, useState } from 'react';

import { api } from '../../api/commands';
import type { LivePlayer, LiveStats, Report, StaticData } from '../../api/types';
import {
  type Baseline,
  type StatKey,
  TRACKER_STATS,
  baseline,
  change,
  format_stat,
  live_values,
  read_tracked,
  tier_word,
  write_tracked,
} from './tracker';

interface StatTrackerProps {
  sd: StaticData;
  puuid: string;
  championId: number;
  me: LivePlayer | null;
  stats: LiveStats | null;
  teamKills: number;
}

// undefined while the report loads; null when there is none.
function useReport(puuid: string): Report | null | undefined {
  const [loaded, setLoaded] = useState<{ puuid: string; report: Report | null } | null>(null);
  useEffect(() => {
    let current = true;
    api.performanceState(null).then(
      (state) => current && setLoaded({ puuid, report: state.report }),
      () => current && setLoaded({ puuid, report: null }),
    );
    return () => {
      current = false;
    };
  }, [puuid]);
  return loaded?.puuid === puuid ? loaded.report : undefined;
}

function TrackerMenu({ tracked, onChange }: { tracked: StatKey[]; onChange: (keys: StatKey[]) => void }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!open) return;
    const outside = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [open]);

  const toggle = (key: StatKey, on: boolean) => onChange(on ? [...tracked, key] : tracked.filter((old) => old !== key));
  return (
    // Escape from the button or any check box inside closes the menu; the box
    // itself never takes focus.
    // eslint-disable-next-line jsx-a11y/no-static-element-interactions
    <div
      className="tracker-menu"
      ref={box}
      onKeyDown={(event) => {
        if (event.key === 'Escape' && open) {
          event.stopPropagation();
          setOpen(false);
          button.current?.focus();
        }
      }}
    >
      <button ref={button} type="button" aria-haspopup="true" aria-expanded={open} onClick={() => setOpen(!open)}>
        {tracked.length > 0 ? `Tracking ${tracked.length}` : 'Choose stats'} ▾
      </button>
      {open && (
        <div className="tracker-choices" role="group" aria-label="Tracked stats">
          {TRACKER_STATS.map((stat, n) => (
            <label key={stat.key}>
              <input
                type="checkbox"
                // Opening the menu moves focus into it, so the keyboard can tick at once.
                // eslint-disable-next-line jsx-a11y/no-autofocus
                autoFocus={n === 0}
                checked={tracked.includes(stat.key)}
                onChange={(event) => toggle(stat.key, event.target.checked)}
              />{' '}
              {stat.label}
            </label>
          ))}
        </div>
      )}
    </div>
  );
}

function ChangeCell({ now, base, value }: { now: number | null; base: number | null; value: string }) {
  const delta = change(now, base);
  return (
    <td className="num">
      <span className="muted">{value}</span> <span className={delta.tone}>{delta.text}</span>
    </td>
  );
}

function footer(allowed: boolean, report: Report | null | undefined, base: Baseline | null, tier: string | null, champion: string | undefined): string {
  if (!allowed) return "Comparisons use your ranked Summoner's Rift games, so they're hidden in this mode.";
  if (report === undefined) return 'Loading your Performance data…';
  if (report === null) return 'Refresh the Performance tab once to compare with your own games.';
  if (!base) return `No Performance data for ${champion ?? 'this champion'} yet.`;
  const versus_tier = tier !== null ? ` · vs. ${tier}: op.gg average (KDA only — op.gg has no other per-rank stats)` : '';
  return `vs. you: ${base.label}, ${base.games} ranked games${versus_tier}.`;
}

// Chosen statistics of the running game beside the player's own ranked
// numbers for this champion and, for KDA, op.gg's average at their tier.
export function StatTracker({ sd, puuid, championId, me, stats, teamKills }: StatTrackerProps) {
  const [tracked, setTracked] = useState<{ puuid: string; keys: StatKey[] }>(() => ({ puuid, keys: read_tracked(puuid) }));
  const keys = tracked.puuid === puuid ? tracked.keys : read_tracked(puuid);
  const report = useReport(puuid);
  const champion = sd.champions[String(championId)]?.name;

  const allowed = stats === null || stats.gameMode === 'CLASSIC';
  const base = report && me && allowed ? baseline(report, championId, champion ?? 'Champion', me.position) : null;
  const tier = base?.rank != null && keys.includes('kda') && report ? tier_word(report.tier) : null;
  const now = me && stats ? live_values(me, stats.gameTime, teamKills) : null;

  const change_keys = (next: StatKey[]) => {
    write_tracked(puuid, next);
    setTracked({ puuid, keys: read_tracked(puuid) });
  };

  return (
    <section className="panel stat-tracker">
      <div className="panel-head">
        <h3>Stat tracker</h3>
        <TrackerMenu tracked={keys} onChange={change_keys} />
      </div>
      {keys.length === 0 ? (
        <p className="muted">Choose stats to follow live. Your choice is saved for next game.</p>
      ) : (
        <table className="tracker-table">
          <thead>
            <tr>
              <th />
              <th className="num">Now</th>
              {base && <th className="num">vs. you</th>}
              {tier !== null && <th className="num">vs. {tier}</th>}
            </tr>
          </thead>
          <tbody>
            {TRACKER_STATS.filter((stat) => keys.includes(stat.key)).map(({ key, label }) => {
              const value = now?.[key] ?? null;
              return (
                <tr key={key}>
                  <th scope="row">{label}</th>
                  <td className="num">{format_stat(key, value)}</td>
                  {base && <ChangeCell now={value} base={base.values[key]} value={format_stat(key, base.values[key])} />}
                  {tier !== null &&
                    (key === 'kda' ? <ChangeCell now={value} base={base?.rank ?? null} value={format_stat(key, base?.rank ?? null)} /> : <td className="num muted">–</td>)}
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
      <p className="muted small">{footer(allowed, report, base, tier, champion)}</p>
    </section>
  );
}
