import './build.css';

import type { Build, BuildMatchup, ItemGroup, StaticData } from '../../api/types';
import { percent } from '../format';
import { image_url } from '../image_url';
import { Icon } from '../components/icon';
import { STAT_SHARD_NAMES, tier_label } from '../tables';
import { OPTION_GROUPS } from './import_builders';

export type BuildPart = 'stats' | 'runes' | 'spells' | 'skills' | 'items' | 'matchups';
export const ALL_PARTS: readonly BuildPart[] = ['stats', 'runes', 'spells', 'skills', 'items', 'matchups'];

export interface ImportControls {
  onRunes: () => void;
  onItems: () => void;
  runeState: string | null;
  itemState: string | null;
  busy: boolean;
}

const TIER_COLOURS: Readonly<Record<number, string>> = {
  1: '#f2c94c',
  2: '#7a9cf0',
  3: '#3fbf73',
  4: 'var(--muted)',
  5: '#999999', // grey, light enough to read at 4.5:1 on a control
};

// op.gg's tier of a champion, 1 (best) to 5.
export function TierBadge({ tier }: { tier: number }) {
  return (
    <span className="tier-badge" style={{ color: TIER_COLOURS[tier] ?? 'var(--muted)' }}>
      {tier_label(tier)}
    </span>
  );
}

const count = (n: number) => n.toLocaleString();

// The win, pick and ban rate cells of a ranking table row.
export function RateCells({ row }: { row: { winRate: number; pickRate: number; banRate: number } }) {
  return (
    <>
      <td className="num">{percent(row.winRate)}</td>
      <td className="num">{percent(row.pickRate)}</td>
      <td className="num">{percent(row.banRate)}</td>
    </>
  );
}
const has_stats = (group: ItemGroup) => group.games >= 0;

function Stats({ build }: { build: Build }) {
  return (
    <div className="build-stats">
      {build.tier !== null && <TierBadge tier={build.tier} />}
      {build.rank !== null && <span>Rank #{build.rank}</span>}
      <span>{percent(build.winRate)} win</span>
      <span>{percent(build.pickRate)} pick</span>
      <span>{percent(build.banRate)} ban</span>
      {build.games !== null && <span>{count(build.games)} games</span>}
    </div>
  );
}

function Runes({ sd, build, controls }: { sd: StaticData; build: Build; controls?: ImportControls }) {
  const runes = build.runes;
  const rune = (id: number, size: number) => (
    <Icon key={id} src={image_url.rune(sd, id)} size={size} title={sd.runes[String(id)]?.name} />
  );
  return (
    <section className="build-part">
      <h4>
        Runes
        {controls && runes && (
          <button type="button" disabled={controls.busy} onClick={controls.onRunes}>
            Import runes
          </button>
        )}
      </h4>
      {controls?.runeState && <div className="import-state">{controls.runeState}</div>}
      {runes ? (
        <>
          <div className="rune-row">
            {rune(runes.primaryStyle, 20)}
            {runes.primary.map((id, index) => rune(id, index === 0 ? 36 : 26))}
          </div>
          <div className="rune-row">
            {rune(runes.subStyle, 20)}
            {runes.secondary.map((id) => rune(id, 26))}
          </div>
          <div className="muted">{runes.shards.map((id) => STAT_SHARD_NAMES.get(id) ?? String(id)).join(' · ')}</div>
          {runes.games >= 0 && (
            <div className="muted">
              {percent(runes.winRate)} WR · {percent(runes.pickRate)} pick
            </div>
          )}
        </>
      ) : (
        <div className="muted">No rune data.</div>
      )}
    </section>
  );
}

function Spells({ sd, build }: { sd: StaticData; build: Build }) {
  return (
    <section className="build-part">
      <h4>Spells</h4>
      <div className="rune-row">
        {build.spells.map((id, index) => (
          <Icon key={index} src={image_url.spell(sd, id)} size={28} title={sd.spells[String(id)]?.name} />
        ))}
      </div>
    </section>
  );
}

const SKILLS = ['Q', 'W', 'E', 'R'] as const;

function Skills({ build }: { build: Build }) {
  return (
    <section className="build-part">
      <h4>
        Skills
        {build.skillMax.length > 0 && <span className="muted"> Max {build.skillMax.join(' › ')}</span>}
      </h4>
      {build.skillOrder.length === 0 ? (
        <div className="muted">No skill data.</div>
      ) : (
        <table className="skill-order">
          <tbody>
            {SKILLS.map((skill) => (
              <tr key={skill}>
                <th scope="row">{skill}</th>
                {build.skillOrder.map((taken, level) => (
                  <td key={level} className={taken === skill ? (skill === 'R' ? 'taken ultimate' : 'taken') : undefined}>
                    {taken === skill ? level + 1 : ''}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}

function ItemLine({ sd, label, group }: { sd: StaticData; label: string; group: ItemGroup | null }) {
  if (!group || group.ids.length === 0) return null;
  return (
    <div className="item-line">
      <span className="item-line-label">{label}</span>
      {group.ids.map((id, index) => (
        <Icon key={index} src={image_url.item(sd, id)} size={28} title={sd.items[String(id)]} />
      ))}
      {has_stats(group) && (
        <span className="muted">
          {percent(group.winRate)} WR · {count(group.games)} games
        </span>
      )}
    </div>
  );
}

function OptionLine({ sd, label, groups }: { sd: StaticData; label: string; groups: readonly ItemGroup[] }) {
  if (groups.length === 0) return null;
  return (
    <div className="item-line">
      <span className="item-line-label">{label}</span>
      {groups.slice(0, OPTION_GROUPS).map((group, index) => (
        <span
          key={index}
          className="item-option"
          title={has_stats(group) ? `${percent(group.winRate)} WR · ${count(group.games)} games` : undefined}
        >
          {group.ids.map((id, slot) => (
            <Icon key={slot} src={image_url.item(sd, id)} size={24} title={sd.items[String(id)]} />
          ))}
          {has_stats(group) && <span className="muted">{percent(group.winRate)}</span>}
        </span>
      ))}
    </div>
  );
}

function Items({ sd, build, controls }: { sd: StaticData; build: Build; controls?: ImportControls }) {
  return (
    <section className="build-part">
      <h4>
        Items
        {controls && (
          <button type="button" disabled={controls.busy} onClick={controls.onItems}>
            Import item set
          </button>
        )}
      </h4>
      {controls?.itemState && <div className="import-state">{controls.itemState}</div>}
      <ItemLine sd={sd} label="Starter" group={build.starter} />
      <ItemLine sd={sd} label="Boots" group={build.boots} />
      <ItemLine sd={sd} label="Core" group={build.core} />
      <OptionLine sd={sd} label="4th" groups={build.fourth} />
      <OptionLine sd={sd} label="5th" groups={build.fifth} />
      <OptionLine sd={sd} label="6th" groups={build.sixth} />
    </section>
  );
}

function MatchupList({ sd, title, entries }: { sd: StaticData; title: string; entries: readonly BuildMatchup[] }) {
  return (
    <section className="build-part">
      <h4>{title}</h4>
      {entries.length === 0 ? (
        <div className="muted">–</div>
      ) : (
        entries.map((entry) => (
          <div key={entry.championId} className="matchup" title={`${count(entry.games)} games`}>
            <Icon src={image_url.champion(sd, entry.championId)} size={28} />
            <span>
              {entry.name} · {percent(entry.myWinRate)}
            </span>
          </div>
        ))
      )}
    </section>
  );
}

interface BuildPanelProps {
  sd: StaticData;
  build: Build;
  controls?: ImportControls;
  parts?: readonly BuildPart[];
}

// One op.gg build: statistics, runes, spells, skill order, items and
// matchups, each part only when asked for.
export function BuildPanel({ sd, build, controls, parts = ALL_PARTS }: BuildPanelProps) {
  const shows = (part: BuildPart) => parts.includes(part);
  const left = shows('runes') || shows('spells') || shows('skills');
  return (
    <div className="build-panel">
      {shows('stats') && <Stats build={build} />}
      <div className="build-columns">
        {left && (
          <div className="build-column">
            {shows('runes') && <Runes sd={sd} build={build} controls={controls} />}
            {shows('spells') && <Spells sd={sd} build={build} />}
            {shows('skills') && <Skills build={build} />}
          </div>
        )}
        {shows('items') && (
          <div className="build-column">
            <Items sd={sd} build={build} controls={controls} />
          </div>
        )}
      </div>
      {shows('matchups') && (
        <div className="build-columns">
          <MatchupList sd={sd} title="Struggles against" entries={build.weakAgainst} />
          <MatchupList sd={sd} title="Good against" entries={build.strongAgainst} />
          {build.note !== null && build.weakAgainst.length === 0 && (
            <div className="muted">Not enough matchup data for counters in this mode.</div>
          )}
        </div>
      )}
    </div>
  );
}
