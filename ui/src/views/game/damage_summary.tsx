import type { DamageSide, StaticData } from '../../api/types';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { share_text } from './damage';
import type { DamageLoad } from './game_detail';

export const NO_DEATHS = 'No deaths this game.';
export const NO_ENEMY_DEATHS = 'No enemy deaths with your damage this game.';

interface DamageSummaryProps {
  sd: StaticData;
  damage: DamageLoad;
  onDetails: (tab: 'taken' | 'dealt') => void;
}

// The three champions that did the most damage to the player in the fights
// they died in, and the three the player damaged most in the kills.
export function DamageSummary({ sd, damage, onDetails }: DamageSummaryProps) {
  const line = (label: string, side: 'taken' | 'dealt') => {
    let body;
    if (damage.state === 'loading') body = <span className="muted">Loading…</span>;
    else if (damage.state === 'error') body = <span className="inline-error">Couldn't load the timeline.</span>;
    else if (damage.damage.note) body = <span className="muted">{damage.damage.note}</span>;
    else {
      const shown = damage.damage.damage?.[side] ?? null;
      body = shown ? <TopSources sd={sd} side={shown} /> : <span className="muted">{side === 'taken' ? NO_DEATHS : NO_ENEMY_DEATHS}</span>;
    }
    return (
      <div className="damage-line">
        <span className="muted">{label}:</span> {body}{' '}
        <button type="button" className="link-button" onClick={() => onDetails(side)}>
          Details →
        </button>
      </div>
    );
  };
  return (
    <section className="panel damage-summary">
      <h2>Damage in kill fights</h2>
      {line('Most damage taken from', 'taken')}
      {line('Most damage dealt to', 'dealt')}
    </section>
  );
}

function TopSources({ sd, side }: { sd: StaticData; side: DamageSide }) {
  return (
    <span>
      {side.groups.slice(0, 3).map((group, index) => (
        <span key={group.championId}>
          {index > 0 && ' · '}
          <Icon src={image_url.champion(sd, group.championId)} size={18} />{' '}
          {sd.champions[String(group.championId)]?.name ?? 'Champion'} {share_text(group.total, side.total)}
        </span>
      ))}
    </span>
  );
}
