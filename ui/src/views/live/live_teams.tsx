import type { StaticData } from '../../api/types';
import { Icon } from '../../shared/components/icon';
import { RankBadge } from '../../shared/components/rank_badge';
import { image_url } from '../../shared/image_url';
import type { LiveRow } from './live_game';

interface LiveTeamProps {
  sd: StaticData;
  rows: LiveRow[];
  mine: boolean;
  me: LiveRow | null;
  platform: string;
  fast: boolean;
  onOpen: (riotId: string) => void;
}

const ITEM_SLOTS = 7;

function Row({ sd, row, me, platform, fast, onOpen }: Omit<LiveTeamProps, 'rows' | 'mine'> & { row: LiveRow }) {
  const own = row === me;
  const live = row.live;
  const items = Array.from({ length: ITEM_SLOTS }, (_, n) => live?.items[n] ?? 0);
  return (
    <tr className={own ? 'me' : undefined}>
      <td className="live-champion">
        <Icon src={row.championId > 0 ? image_url.champion(sd, row.championId) : null} size={30} title={sd.champions[String(row.championId)]?.name} />
        {live && <span className="level">{live.level}</span>}
      </td>
      <td className="live-runes">
        {row.spells.slice(0, 2).map((id, n) => (
          <Icon key={n} src={image_url.spell(sd, id)} size={15} title={sd.spells[String(id)]?.name} />
        ))}
        {row.keystone > 0 && <Icon src={image_url.rune(sd, row.keystone)} size={15} title={sd.runes[String(row.keystone)]?.name} />}
      </td>
      <td>
        {!own && row.riotId.includes('#') ? (
          <button type="button" className="link-button" onClick={() => onOpen(row.riotId)}>
            {row.riotId}
          </button>
        ) : (
          row.riotId
        )}
      </td>
      <td>{row.riotId.includes('#') ? <RankBadge platform={platform} puuid={row.puuid} riotId={row.riotId} /> : '–'}</td>
      <td className="num">{live ? `${live.kills}/${live.deaths}/${live.assists}` : '–'}</td>
      <td className="num">{live ? live.cs : '–'}</td>
      <td className="live-items">
        {live
          ? items.map((id, n) => <Icon key={n} src={image_url.item(sd, id)} size={20} title={id > 0 ? sd.items[String(id)] : undefined} />)
          : fast && <span className="muted">…</span>}
      </td>
    </tr>
  );
}

// One team's table: champion, spells and keystone, Riot ID, rank and the live
// scoreboard. Both teams' tables take their column widths from the columns
// below, so that they line up.
export function LiveTeam(props: LiveTeamProps) {
  const { rows, mine } = props;
  if (rows.length === 0) return null;
  return (
    <table className="live-team">
      <colgroup>
        <col className="col-champion" />
        <col className="col-runes" />
        <col />
        <col className="col-rank" />
        <col className="col-kda" />
        <col className="col-cs" />
        <col className="col-items" />
      </colgroup>
      <thead>
        <tr>
          <th colSpan={3} className={mine ? 'win' : 'loss'}>
            {mine ? 'Your team' : 'Enemy team'}
          </th>
          <th>Rank</th>
          <th className="num">KDA</th>
          <th className="num">CS</th>
          <th>Items</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => (
          <Row key={row.key} {...props} row={row} />
        ))}
      </tbody>
    </table>
  );
}
