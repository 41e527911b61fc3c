import type { GameView, Participant, StaticData } from '../../api/types';
import { type OpenGame, useFrame } from '../../frame/frame_context';
import { Icon } from '../../shared/components/icon';
import { ItemRow } from '../../shared/components/item_row';
import { RankBadge } from '../../shared/components/rank_badge';
import { kda_ratio } from '../../shared/format';
import { image_url } from '../../shared/image_url';
import { cs_per_minute } from '../profile/history';
import { ObjectiveIcon } from './objective_icon';
import { shown_objectives } from './objectives';

interface GameScoreboardProps {
  sd: StaticData;
  game: GameView;
  target: OpenGame;
  elder: number[] | null;
}

// Kill participation as a whole percentage of the team's kills.
export function kill_participation(player: Participant, team_kills: number): number {
  return team_kills > 0 ? Math.round((100 * (player.kills + player.assists)) / team_kills) : 0;
}

// Both teams, the player's own first, with the objectives and the kill and
// gold split between them.
export function GameScoreboard({ sd, game, target, elder }: GameScoreboardProps) {
  const { summary } = game;
  const me = summary.participants.find((p) => p.puuid === target.puuid);
  const my_team = me?.teamId ?? 100;
  const other_team = my_team === 100 ? 200 : 100;
  const team_of = (teamId: number) => summary.participants.filter((p) => p.teamId === teamId);
  const mine = team_of(my_team);
  const theirs = team_of(other_team);
  const top_damage = Math.max(1, ...summary.participants.map((p) => p.damage));
  const top_taken = Math.max(1, ...summary.participants.map((p) => p.damageTaken ?? 0));
  const sum = (team: Participant[], pick: (p: Participant) => number) => team.reduce((s, p) => s + pick(p), 0);

  const table = (team: Participant[], own: boolean) => {
    if (team.length === 0) return null;
    const result = summary.remake ? 'Remake' : team[0].win ? 'Victory' : 'Defeat';
    const team_kills = sum(team, (p) => p.kills);
    return (
      <table className="scoreboard game-scoreboard">
        <colgroup>
          <col />
          <col className="col-kda" />
          <col className="col-damage" />
          <col className="col-wards" />
          <col className="col-cs" />
          <col className="col-items" />
        </colgroup>
        <thead>
          <tr>
            <th className="scoreboard-team">
              <strong className={summary.remake ? 'remake' : team[0].win ? 'win' : 'loss'}>{result}</strong>
              <span className="muted"> · {own ? 'Your team' : 'Enemy team'}</span>
            </th>
            <th className="num">KDA</th>
            <th className="num">Damage</th>
            <th className="num" title="Control wards bought · wards placed / killed">
              Wards
            </th>
            <th className="num">CS</th>
            <th>Items</th>
          </tr>
        </thead>
        <tbody>
          {team.map((p) => (
            <PlayerRow
              key={p.puuid || p.riotId}
              sd={sd}
              game={game}
              p={p}
              target={target}
              teamKills={team_kills}
              topDamage={top_damage}
              topTaken={top_taken}
            />
          ))}
        </tbody>
      </table>
    );
  };

  const objectives = shown_objectives(summary, my_team, elder);
  const split = (label: string, a: number, b: number, show: (n: number) => string) => (
    <div className="split" title={`${label}: ${show(a)} vs ${show(b)}`}>
      <span className="teal">{show(a)}</span>
      <span className="split-bar">
        <span className="mine" style={{ flexGrow: a }} />
        <span className="theirs" style={{ flexGrow: b }} />
      </span>
      <span className="coral">{show(b)}</span>
      <span className="muted small">{label}</span>
    </div>
  );
  const gold = (n: number) => `${(n / 1000).toFixed(1)}k`;

  return (
    <div className="game-scoreboards">
      {table(mine, true)}
      <div className="between-teams">
        <div className="objectives">
          {objectives.map((o) => (
            <span key={o.key} className="objective" title={o.name}>
              <span className="teal">{o.mine ?? '–'}</span>
              <ObjectiveIcon kind={o.key} />
              <span className="coral">{o.theirs ?? '–'}</span>
            </span>
          ))}
        </div>
        {split('Kills', sum(mine, (p) => p.kills), sum(theirs, (p) => p.kills), String)}
        {split('Gold', sum(mine, (p) => p.gold), sum(theirs, (p) => p.gold), gold)}
      </div>
      {table(theirs, false)}
    </div>
  );
}

interface PlayerRowProps {
  sd: StaticData;
  game: GameView;
  p: Participant;
  target: OpenGame;
  teamKills: number;
  topDamage: number;
  topTaken: number;
}

function PlayerRow({ sd, game, p, target, teamKills, topDamage, topTaken }: PlayerRowProps) {
  const frame = useFrame();
  const is_target = p.puuid === target.puuid;
  const name = p.riotId.split('#')[0] || p.riotId;
  const augments = p.augments ?? [];
  const taken = p.damageTaken ?? 0;
  return (
    <tr className={is_target ? 'me target' : undefined}>
      <td className="scoreboard-player">
        <span className="champion-with-level">
          <Icon src={image_url.champion(sd, p.championId)} size={28} title={sd.champions[String(p.championId)]?.name} />
          <span className="level">{p.level}</span>
        </span>
        <span className="spells stacked">
          {p.spells.slice(0, 2).map((spell, index) => (
            <Icon key={index} src={image_url.spell(sd, spell)} size={14} title={sd.spells[String(spell)]?.name} />
          ))}
        </span>
        <span className="runes">
          {augments.length > 0
            ? augments.map((id, index) => {
                const augment = game.augments[String(id)];
                return (
                  <Icon
                    key={index}
                    src={augment ? image_url.game_path(augment.icon) : null}
                    size={14}
                    title={augment?.name ?? `Augment ${id}`}
                  />
                );
              })
            : [
                <Icon key="k" src={image_url.rune(sd, p.keystone)} size={14} title={sd.runes[String(p.keystone)]?.name} />,
                <Icon key="s" src={image_url.rune(sd, p.subStyle)} size={14} title={sd.runes[String(p.subStyle)]?.name} />,
              ]}
        </span>
        <span className="player-name">
          {p.riotId.includes('#') && !is_target ? (
            <button type="button" className="link-button" title={p.riotId} onClick={() => frame.openPlayer(p.riotId)}>
              {name}
            </button>
          ) : (
            <span title={p.riotId}>{name}</span>
          )}
          <RankBadge platform={target.platform} puuid={p.puuid} riotId={p.riotId} emblem note="Current rank, not at time of game" />
        </span>
      </td>
      <td className="num">
        <div>
          {p.kills} / <span className="deaths">{p.deaths}</span> / {p.assists} ({kill_participation(p, teamKills)}%)
        </div>
        <div className="muted small">{kda_ratio(p.kills, p.deaths, p.assists)} KDA</div>
      </td>
      <td className="num damage-bars">
        <div title="Damage to champions">
          <span className="meter teal-bar">
            <span style={{ width: `${(100 * p.damage) / topDamage}%` }} />
          </span>
          {p.damage.toLocaleString('en-US')}
        </div>
        <div title="Damage taken">
          <span className="meter muted-bar">
            <span style={{ width: `${(100 * taken) / topTaken}%` }} />
          </span>
          {taken.toLocaleString('en-US')}
        </div>
      </td>
      <td className="num">
        <div>{p.controlWardsBought ?? 0}</div>
        <div className="muted small">
          {p.wardsPlaced ?? 0} / {p.wardsKilled ?? 0}
        </div>
      </td>
      <td className="num">
        <div>{p.cs}</div>
        <div className="muted small">{cs_per_minute(p.cs, game.summary.duration)}/m</div>
      </td>
      <td>
        <ItemRow sd={sd} items={p.items} size={20} />
      </td>
    </tr>
  );
}
