import { useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { StaticData } from '../../api/types';
import { RateCells, TierBadge } from '../../shared/build/build_panel';
import { LaneChips } from '../../shared/build/lane_chips';
import { useLatest } from '../../shared/build/use_latest';
import { Icon } from '../../shared/components/icon';
import { ErrorBox } from '../../shared/components/status';
import { image_url } from '../../shared/image_url';
import { champion_index, name_key, search_champions } from './champion_names';

export type ListMode = 'champions' | 'tierlist';

function LaneMetaTable({ sd, onChoose }: { sd: StaticData; onChoose: (id: number) => void }) {
  const [lane, setLane] = useState('mid');
  const meta = useLatest('meta', () => api.laneMeta());
  const ids = champion_index(sd);
  return (
    <div>
      <div className="panel-head">
        <LaneChips lane={lane} onPick={setLane} />
        <span className="muted">op.gg · Ranked Solo</span>
      </div>
      {meta.state === 'loading' && <div className="muted">Loading tier list…</div>}
      {meta.state === 'failed' && <ErrorBox message={error_message(meta.error)} />}
      {meta.state === 'ok' && (
        <table className="tier-table">
          <thead>
            <tr>
              {['#', 'Champion', 'Tier', 'Win', 'Pick', 'Ban'].map((heading) => (
                <th key={heading} className={NUMBER_HEADINGS.has(heading) ? 'num' : undefined}>
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {meta.value
              .filter((row) => row.position === lane)
              .sort((a, b) => a.rank - b.rank)
              .map((row) => {
                const id = ids.get(name_key(row.champion)) ?? null;
                const choose = id === null ? undefined : () => onChoose(id);
                return (
                  <tr key={row.champion} className={choose ? 'clickable' : undefined} onClick={choose}>
                    <td className="num">{row.rank}</td>
                    <td>
                      <span className="tier-champion">
                        <Icon src={id === null ? null : image_url.champion(sd, id)} size={24} />
                        {choose ? (
                          <button type="button" className="link-button">
                            {row.champion}
                          </button>
                        ) : (
                          row.champion
                        )}
                      </span>
                    </td>
                    <td>
                      <TierBadge tier={row.tier} />
                    </td>
                    <RateCells row={row} />
                  </tr>
                );
              })}
          </tbody>
        </table>
      )}
    </div>
  );
}

interface ChampionListProps {
  sd: StaticData;
  mode: ListMode;
  onMode: (mode: ListMode) => void;
  search: string;
  onSearch: (text: string) => void;
  onChoose: (id: number) => void;
}

const NUMBER_HEADINGS = new Set(['#', 'Win', 'Pick', 'Ban']);

// Finding a champion: by name, or from op.gg's lane ranking.
export function ChampionList({ sd, mode, onMode, search, onSearch, onChoose }: ChampionListProps) {
  const found = mode === 'champions' ? search_champions(sd, search) : [];
  return (
    <div className="champion-list">
      <div className="panel-head">
        <input
          type="search"
          aria-label="Search champions"
          placeholder="Search champions"
          // The tab opens on its search: typing finds a champion at once.
          // eslint-disable-next-line jsx-a11y/no-autofocus
          autoFocus
          value={search}
          onChange={(event) => {
            onSearch(event.target.value);
            onMode('champions');
          }}
        />
        <div className="chips" role="group" aria-label="List">
          {(
            [
              ['champions', 'Champions'],
              ['tierlist', 'Tier list'],
            ] as const
          ).map(([value, label]) => (
            <button key={value} type="button" className={value === mode ? 'chip active' : 'chip'} aria-pressed={value === mode} onClick={() => onMode(value)}>
              {label}
            </button>
          ))}
        </div>
      </div>
      {mode === 'tierlist' ? (
        <LaneMetaTable sd={sd} onChoose={onChoose} />
      ) : found.length === 0 ? (
        <div className="muted">No champion matches.</div>
      ) : (
        <div className="champion-grid">
          {found.map((champion) => (
            <button key={champion.id} type="button" className="champion-tile" onClick={() => onChoose(champion.id)}>
              <Icon src={image_url.champion(sd, champion.id)} size={44} />
              <span>{champion.name}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
