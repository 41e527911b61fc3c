import type { KeyboardEvent } from 'react';

import type { CardTrend, ReportCard, StaticData } from '../../api/types';
import { strengths_line } from '../../shared/charts/strengths';
import { VexaBadge } from '../../shared/charts/vexa_badge';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { position_label } from '../../shared/tables';
import {
  type Change,
  type Who,
  arrow_change,
  bench_change,
  card_locked_text,
  plain_change,
  whole_percent,
} from './perf_texts';

interface ChampionCardProps {
  sd: StaticData;
  card: ReportCard;
  tier: string;
  who: Who;
  owner: string | null;
  open: boolean;
  onToggle: () => void;
}

function ChangeText({ change }: { change: Change }) {
  return <span className={`change ${change.tone}`}>{change.text}</span>;
}

const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase();

// The statistic rows of a card, with the trend field each one follows.
const STAT_ROWS: readonly {
  label: string;
  value: (card: ReportCard) => string;
  trend: keyof CardTrend;
  needsTrend?: boolean;
}[] = [
  { label: 'Damage/min', value: (c) => c.stats.dmgMin.toFixed(0), trend: 'dmgMin' },
  { label: 'Vision/min', value: (c) => c.stats.visionMin.toFixed(2), trend: 'visionMin' },
  { label: 'CS/min', value: (c) => c.stats.csMin.toFixed(1), trend: 'csMin' },
  { label: 'Gold/min', value: (c) => c.stats.goldMin.toFixed(0), trend: 'goldMin' },
  { label: 'Kill participation', value: (c) => whole_percent(c.stats.kp), trend: 'kp' },
  { label: 'Kills/game', value: (c) => c.stats.killsPerGame.toFixed(1), trend: 'killsPerGame' },
  { label: 'KDA', value: (c) => c.stats.kda.toFixed(2), trend: 'kda', needsTrend: true },
];

// One champion in one role: its index, op.gg's average and the trend.
export function ChampionCard({ sd, card, tier, who, owner, open, onToggle }: ChampionCardProps) {
  const champion = sd.champions[String(card.championId)]?.name ?? null;
  const role = position_label(card.role);
  const { stats, bench, trend } = card;
  const toggle_keys = (event: KeyboardEvent) => {
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      onToggle();
    }
  };

  return (
    <div
      className={open ? 'perf-card open' : 'perf-card'}
      role="button"
      tabIndex={0}
      aria-expanded={open}
      onClick={onToggle}
      onKeyDown={toggle_keys}
    >
      <header className="perf-card-head">
        <Icon src={image_url.tile(sd, card.championId)} size={40} title={champion ?? undefined} />
        <div className="perf-card-title">
          <strong>{champion ?? 'Champion'}</strong>
          <div className="muted small">
            {role || 'Any role'} · based on {stats.games} games ({stats.wins}W {stats.games - stats.wins}L)
          </div>
        </div>
        {card.vexa ? (
          <VexaBadge vexa={card.vexa} size={58} owner={owner} />
        ) : (
          <span className="muted small">{card_locked_text(card.vexaGames, who)}</span>
        )}
      </header>
      {open && card.vexa && (
        <div className="perf-card-index">
          <h3>
            {who.title} VEXA on {champion ?? 'this champion'}
          </h3>
          <VexaBadge vexa={card.vexa} size={300} labels owner={owner} />
          <p className="small">{strengths_line(card.vexa)}</p>
          <p className="muted small">
            Percentile vs. {who.possessive} lane opponents across {card.vexa.games} games.
          </p>
        </div>
      )}
      <div className="perf-card-bench small">
        {bench ? (
          <>
            <div className="muted">
              vs. {capitalised(tier)} {champion ?? 'Champion'} {role.toLowerCase()} (op.gg)
            </div>
            <div className="stat-row">
              <span>Win rate</span>
              <span>
                {whole_percent(stats.winRate)} vs {whole_percent(bench.winRate)}{' '}
                <ChangeText change={plain_change(bench_change(stats.winRate, bench.winRate))} />
              </span>
            </div>
            <div className="stat-row">
              <span>KDA</span>
              <span>
                {stats.kda.toFixed(2)} vs {bench.kda.toFixed(2)}{' '}
                <ChangeText change={plain_change(bench_change(stats.kda, bench.kda))} />
              </span>
            </div>
          </>
        ) : (
          <div className="muted">
            {tier ? `No op.gg ${capitalised(tier)} average for this role.` : 'No rank average (unranked).'} Win rate{' '}
            {whole_percent(stats.winRate)}, KDA {stats.kda.toFixed(2)}.
          </div>
        )}
      </div>
      <div className="perf-card-stats small">
        <div className="muted">{who.title} stats</div>
        {STAT_ROWS.filter((row) => !row.needsTrend || trend).map((row) => (
          <div className="stat-row" key={row.label}>
            <span>{row.label}</span>
            <span>
              {row.value(card)}
              {trend && (
                <>
                  {' '}
                  <ChangeText change={arrow_change(trend[row.trend])} />
                </>
              )}
            </span>
          </div>
        ))}
      </div>
      <footer className="muted small">
        {trend
          ? `Trend: ${who.possessive} last ${trend.recentGames} games vs the ${trend.earlierGames} before them.`
          : 'Trend appears with 15+ games (10 recent + 5 earlier).'}
      </footer>
    </div>
  );
}
