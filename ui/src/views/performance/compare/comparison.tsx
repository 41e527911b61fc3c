import { useMemo } from 'react';

import type { CompareSide, CompareView, StaticData } from '../../../api/types';
import { LineChart } from '../../../shared/charts/line_chart';
import { VexaBadge } from '../../../shared/charts/vexa_badge';
import { ChampionOptions, RoleOptions } from '../filter_options';
import {
  area_difference,
  champion_options,
  side_need_text,
  side_role_text,
  stat_lines,
  trend_lines,
} from './compare';

const TEAL = '#58D6D0';
const THEIRS = '#7D8CA5';
const ZERO_TO_HUNDRED = [
  { value: 0, label: '0' },
  { value: 50, label: '50' },
  { value: 100, label: '100' },
];

interface ComparisonProps {
  sd: StaticData;
  view: CompareView & { me: CompareSide; them: CompareSide };
  role: string;
  champion: number;
  myName: string;
  theirName: string;
  onRole: (role: string) => void;
  onChampion: (champion: number) => void;
}

// The two players side by side over the same role and champion.
export function Comparison({ sd, view, role, champion, myName, theirName, onRole, onChampion }: ComparisonProps) {
  const { me, them } = view;
  const champions = useMemo(() => champion_options(me, them, sd), [me, them, sd]);
  const trend = useMemo(
    () => trend_lines(view.meRows, view.themRows, role, champion),
    [view.meRows, view.themRows, role, champion],
  );
  const different_roles = role === '' && me.roles[0] && them.roles[0] && me.roles[0].key !== them.roles[0].key;

  return (
    <div className="comparison">
      <div className="progress-filters">
        <select aria-label="Role (both players)" value={role} onChange={(e) => onRole(e.target.value)}>
          <RoleOptions marked={view.defaultRole} note=" (you both play most)" />
        </select>
        <select aria-label="Champion (both players)" value={champion} onChange={(e) => onChampion(Number(e.target.value))}>
          <ChampionOptions choices={champions} />
        </select>
        <span className="muted small">Filters apply to both players.</span>
      </div>
      {different_roles && <p className="muted">Different roles: scores are role-aware, but compare with care.</p>}
      <div className="compare-sides">
        <SidePanel side={me} name={myName} mine role={role} />
        <SidePanel side={them} name={theirName} mine={false} role={role} />
      </div>
      {me.vexa && them.vexa && (
        <section className="panel">
          <h3>By area</h3>
          <dl className="compare-areas">
            {me.vexa.areas.map((area, index) => {
              const theirs = them.vexa?.areas[index]?.score ?? 0;
              return (
                <div key={area.key}>
                  <dt>{area.name}</dt>
                  <dd>
                    <span className={area.score > theirs ? 'teal strong' : 'teal'}>{area.score}</span> vs{' '}
                    <span className={theirs > area.score ? 'strong' : undefined}>{theirs}</span>{' '}
                    <span className="muted">· {area_difference(area.score, theirs)}</span>
                  </dd>
                </div>
              );
            })}
          </dl>
          <p className="muted small">
            Each VEXA: percentile vs. that player's own lane opponents (50 = typical lane opponent).
          </p>
        </section>
      )}
      {me.stats && them.stats && (
        <section className="panel">
          <table className="compare-stats">
            <thead>
              <tr>
                <th />
                <th className="num">{myName}</th>
                <th className="num">{theirName}</th>
              </tr>
            </thead>
            <tbody>
              {stat_lines(me.stats, them.stats).map((line) => (
                <tr key={line.label}>
                  <th scope="row">{line.label}</th>
                  <td className={line.better === 'mine' ? 'num strong teal' : 'num'}>{line.mine}</td>
                  <td className={line.better === 'theirs' ? 'num strong' : 'num'}>{line.theirs}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="muted small">
            {me.stats.games} vs. {them.stats.games} games · deaths: lower is better
          </p>
        </section>
      )}
      {trend && (
        <section className="panel">
          <h3>VEXA trend (10-game average)</h3>
          <LineChart
            title={`10-game rolling VEXA: ${myName} vs ${theirName}`}
            height={170}
            yMin={0}
            yMax={100}
            ticks={ZERO_TO_HUNDRED}
            reference
            tips={trend.tips}
            xLabels={[`${trend.length} games ago`, 'newest']}
            series={[
              { label: myName, values: trend.mine, colour: TEAL },
              { label: theirName, values: trend.theirs, colour: THEIRS, dash: '5 4' },
            ]}
          />
          <div className="chart-legend small">
            <span className="legend-solid">{myName}</span>
            <span className="legend-dashed">{theirName} (dashed)</span>
          </div>
        </section>
      )}
    </div>
  );
}

function SidePanel({ side, name, mine, role }: { side: CompareSide; name: string; mine: boolean; role: string }) {
  return (
    <section className={mine ? 'panel compare-side mine' : 'panel compare-side'}>
      <h3>{name}</h3>
      <div className="muted small">
        {side_role_text(side, role)} · {side.games} ranked games
      </div>
      {side.vexa ? (
        <>
          <VexaBadge vexa={side.vexa} size={210} owner={mine ? null : name} />
          <div>VEXA {side.vexa.overall}</div>
        </>
      ) : (
        <p className="muted small">{side_need_text(side, mine ? 'You need' : `${name} needs`)}</p>
      )}
    </section>
  );
}
