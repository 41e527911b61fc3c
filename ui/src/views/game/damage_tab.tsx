import { useState } from 'react';

import type { DamageRow, DamageSide, StaticData } from '../../api/types';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { type GroupLayout, share_segments, share_text, side_groups } from './damage';
import { NO_DEATHS, NO_ENEMY_DEATHS } from './damage_summary';
import type { DamageLoad } from './game_detail';

interface DamageTabProps {
  sd: StaticData;
  side: 'taken' | 'dealt';
  damage: DamageLoad;
  onRetry: () => void;
}

const champion_name = (sd: StaticData, id: number | null) =>
  id === null ? 'Map and objectives' : (sd.champions[String(id)]?.name ?? 'Champion');

export function DamageTab({ sd, side, damage, onRetry }: DamageTabProps) {
  const shown = damage.state === 'ready' ? (damage.damage.damage?.[side] ?? null) : null;
  let body;
  if (damage.state === 'error') {
    body = (
      <div className="panel">
        <p>{damage.message}</p>
        <button type="button" onClick={onRetry}>
          Try again
        </button>
      </div>
    );
  } else if (damage.state === 'loading') body = <p className="muted">Loading timeline…</p>;
  else if (damage.damage.note) body = <p className="muted">{damage.damage.note}</p>;
  else if (!shown) body = <p className="muted">{side === 'taken' ? NO_DEATHS : NO_ENEMY_DEATHS}</p>;
  else body = <DamagePanel sd={sd} side={shown} direction={side} />;

  return (
    <section className="damage-tab">
      <div className="damage-head">
        <h2>{side === 'taken' ? 'Damage taken' : 'Damage dealt'}</h2>
        <span className="muted">
          Damage in kill fights
          {shown &&
            ` · ${shown.total.toLocaleString('en-US')} in ${shown.fights} ${shown.fights === 1 ? 'fight' : 'fights'}`}
        </span>
      </div>
      <p className="muted small">
        Riot only breaks damage down by ability and item inside kill events, so these numbers cover fights that ended
        in a death, not the whole game.
      </p>
      {body}
    </section>
  );
}

function DamagePanel({ sd, side, direction }: { sd: StaticData; side: DamageSide; direction: 'taken' | 'dealt' }) {
  const segments = share_segments(side);
  const groups = side_groups(side);
  return (
    <div className="damage-panel">
      <div className="share-bar">
        {segments.map((segment, index) => (
          <span
            key={index}
            className={segment.championId === null ? 'segment map' : 'segment'}
            style={{ flexGrow: segment.total, opacity: segment.opacity }}
            title={`${champion_name(sd, segment.championId)} ${share_text(segment.total, side.total)}`}
          />
        ))}
      </div>
      <div className="share-icons">
        {segments.map((segment, index) => (
          <span key={index} className="share-icon" style={{ flexGrow: segment.total }}>
            {segment.withIcon &&
              (segment.championId === null ? (
                <span className="small muted">Map</span>
              ) : (
                <Icon src={image_url.champion(sd, segment.championId)} size={20} />
              ))}
          </span>
        ))}
      </div>
      {groups.map((group) => (
        <DamageGroup
          key={group.championId ?? 'map'}
          sd={sd}
          group={group}
          sideTotal={side.total}
          title={group.championId === null ? 'Map and objectives' : `${direction === 'taken' ? 'from' : 'to'} ${champion_name(sd, group.championId)}`}
        />
      ))}
      <div className="legend small">
        <span className="physical">■</span> Physical <span className="magic">■</span> Magic{' '}
        <span className="true-damage">■</span> True
      </div>
    </div>
  );
}

export function DamageGroup({ sd, group, sideTotal, title }: { sd: StaticData; group: GroupLayout; sideTotal: number; title: string }) {
  const [open, setOpen] = useState(false);
  const [minor_shown, setMinorShown] = useState(false);
  const minor_sum = group.minor.reduce((sum, row) => sum + row.total, 0);
  return (
    <div className="damage-group">
      <button type="button" className="group-head" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        <span aria-hidden="true">{open ? '▾' : '▸'}</span>
        <Icon src={group.championId === null ? null : image_url.champion(sd, group.championId)} size={24} />
        <span className="group-title">{title}</span>
        <span className="group-icons">
          {group.headerIcons.map((row, index) => (
            <Icon key={index} src={image_url.game_path(row.icon)} size={16} title={row.name} />
          ))}
        </span>
        <span>{group.total.toLocaleString('en-US')}</span>
        <span className="muted">{share_text(group.total, sideTotal)}</span>
      </button>
      {open && (
        <table className="damage-rows">
          <thead>
            <tr>
              <th>Source</th>
              <th className="num">Damage</th>
              <th className="num">Share</th>
              <th>Type</th>
            </tr>
          </thead>
          <tbody>
            {group.main.map((row, index) => (
              <SourceRow key={`m${index}`} row={row} sideTotal={sideTotal} />
            ))}
            {group.minor.length > 0 && !minor_shown && (
              <tr>
                <td colSpan={4}>
                  <button type="button" className="link-button" onClick={() => setMinorShown(true)}>
                    + {group.minor.length} minor {group.minor.length === 1 ? 'source' : 'sources'} (under 2% each,{' '}
                    {minor_sum.toLocaleString('en-US')} total)
                  </button>
                </td>
              </tr>
            )}
            {minor_shown && group.minor.map((row, index) => <SourceRow key={`n${index}`} row={row} sideTotal={sideTotal} />)}
            {group.other && <SourceRow row={group.other} sideTotal={sideTotal} other />}
          </tbody>
        </table>
      )}
    </div>
  );
}

function SourceRow({ row, sideTotal, other = false }: { row: DamageRow; sideTotal: number; other?: boolean }) {
  const label = row.slot ? `${row.slot} · ${row.name}` : row.name;
  const whole = Math.max(1, row.total);
  return (
    <tr className={other ? 'muted' : undefined}>
      <td>
        {!other && <Icon src={image_url.game_path(row.icon)} size={18} title={label} />} {label}
        {other && <span className="small"> item passives, runes, unnamed effects</span>}
      </td>
      <td className="num">{row.total.toLocaleString('en-US')}</td>
      <td className="num">{share_text(row.total, sideTotal)}</td>
      <td>
        <span className="type-bar">
          <span className="physical-bg" style={{ width: `${(100 * row.physical) / whole}%` }} />
          <span className="magic-bg" style={{ width: `${(100 * row.magic) / whole}%` }} />
          <span className="true-bg" style={{ width: `${(100 * row.trueDmg) / whole}%` }} />
        </span>
      </td>
    </tr>
  );
}
