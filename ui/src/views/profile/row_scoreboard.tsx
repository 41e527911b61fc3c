import type { MatchSummary, Participant, StaticData } from '../../api/types';
import { type PlayerTarget, useFrame } from '../../frame/frame_context';
import { Icon } from '../../shared/components/icon';
import { ItemRow } from '../../shared/components/item_row';
import { RankBadge } from '../../shared/components/rank_badge';
import { image_url } from '../../shared/image_url';
import { cs_per_minute } from './history';

interface RowScoreboardProps {
  sd: StaticData;
  match: MatchSummary;
  player: PlayerTarget;
}

export function team_header(match: MatchSummary, team: readonly Participant[]): { text: string; className: string } {
  if (match.remake) return { text: 'Remake', className: 'remake' };
  return team[0].win ? { text: 'Victory', className: 'win' } : { text: 'Defeat', className: 'loss' };
}

// Both teams of a history row, team 100 first; an empty team is left out.
export function RowScoreboard({ sd, match, player }: RowScoreboardProps) {
  const frame = useFrame();
  const top_damage = Math.max(1, ...match.participants.map((p) => p.damage));
  const teams = [100, 200]
    .map((teamId) => match.participants.filter((p) => p.teamId === teamId))
    .filter((team) => team.length > 0);
  return (
    <div className="row-scoreboard">
      {teams.map((team) => {
        const header = team_header(match, team);
        const kills = team.reduce((sum, p) => sum + p.kills, 0);
        return (
          <table key={team[0].teamId} className="scoreboard">
            <colgroup>
              <col />
              <col className="col-rank" />
              <col className="col-kda" />
              <col className="col-damage" />
              <col className="col-cs" />
              <col className="col-vision" />
              <col className="col-items" />
            </colgroup>
            <thead>
              <tr>
                <th className="scoreboard-team">
                  <span className={header.className}>{header.text}</span> · {kills} kills
                </th>
                <th title="Current rank (Solo/Duo, or Flex if unranked in Solo/Duo)">Rank</th>
                <th className="num">KDA</th>
                <th className="num">Damage</th>
                <th className="num">CS</th>
                <th className="num">Vision</th>
                <th>Items</th>
              </tr>
            </thead>
            <tbody>
              {team.map((p) => {
                const me = p.puuid === player.puuid;
                const can_open = p.riotId.includes('#') && !me;
                return (
                  <tr key={p.puuid || p.riotId} className={me ? 'me' : undefined}>
                    <td className="scoreboard-player">
                      <span className="champion-with-level">
                        <Icon src={image_url.champion(sd, p.championId)} size={26} title={sd.champions[String(p.championId)]?.name} />
                        <span className="level">{p.level}</span>
                      </span>
                      <Icon src={image_url.rune(sd, p.keystone)} size={18} title={sd.runes[String(p.keystone)]?.name} />
                      <Icon src={image_url.rune(sd, p.subStyle)} size={14} title={sd.runes[String(p.subStyle)]?.name} />
                      {can_open ? (
                        <button type="button" className="link-button" onClick={() => frame.openPlayer(p.riotId)}>
                          {p.riotId}
                        </button>
                      ) : (
                        <span>{p.riotId}</span>
                      )}
                    </td>
                    <td>
                      <RankBadge platform={player.platform} puuid={p.puuid} riotId={p.riotId} />
                    </td>
                    <td className="num">
                      {p.kills}/{p.deaths}/{p.assists}
                    </td>
                    <td className="num">
                      <div>{p.damage.toLocaleString('en-US')}</div>
                      <div className="meter">
                        <span style={{ width: `${(100 * p.damage) / top_damage}%` }} />
                      </div>
                    </td>
                    <td className="num">
                      {p.cs} ({cs_per_minute(p.cs, match.duration)})
                    </td>
                    <td className="num">{p.vision}</td>
                    <td>
                      <ItemRow sd={sd} items={p.items} size={20} />
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        );
      })}
    </div>
  );
}
