import type { MatchSummary, StaticData } from '../../api/types';
import { type PlayerTarget, useFrame } from '../../frame/frame_context';
import { Artwork } from '../../shared/components/artwork';
import { Icon } from '../../shared/components/icon';
import { ItemRow } from '../../shared/components/item_row';
import { game_duration, kda_ratio, queue_name, time_ago } from '../../shared/format';
import { image_url } from '../../shared/image_url';
import { RESULT_WORDS, cs_per_minute, player_in, result_class } from './history';
import { RowScoreboard } from './row_scoreboard';

interface MatchRowProps {
  sd: StaticData;
  match: MatchSummary;
  player: PlayerTarget;
  open: boolean;
  onToggle: () => void;
}

// One game of the history; a click opens both teams' scoreboard.
export function MatchRow({ sd, match, player, open, onToggle }: MatchRowProps) {
  const frame = useFrame();
  const me = player_in(match, player.puuid);
  if (!me) return null;
  const result = result_class(match, me);
  return (
    <div className={`match ${result}`}>
      <div className="match-row">
        <Artwork className="match-tile" src={image_url.tile(sd, me.championId)} />
        {/* The summary is the row's toggle; View VEXA stands beside it, not in it. */}
        <button type="button" className="match-toggle" aria-expanded={open} onClick={onToggle}>
          <span className="match-result">{RESULT_WORDS[result]}</span>
          <Icon src={image_url.champion(sd, me.championId)} size={36} title={sd.champions[String(me.championId)]?.name} />
          <span className="spells">
            {me.spells.slice(0, 2).map((spell, index) => (
              <Icon key={index} src={image_url.spell(sd, spell)} size={17} title={sd.spells[String(spell)]?.name} />
            ))}
          </span>
          <span className="match-meta">
            <span>{queue_name(match.queueId)}</span>
            <span className="muted small">
              {time_ago(match.created)} · {game_duration(match.duration)}
            </span>
          </span>
          <span className="match-kda">
            <span>
              {me.kills} / <span className="deaths">{me.deaths}</span> / {me.assists}
            </span>
            <span className="muted small">{kda_ratio(me.kills, me.deaths, me.assists)} KDA</span>
          </span>
          <span className="match-cs">
            <span>{me.cs} CS</span>
            <span className="muted small">{cs_per_minute(me.cs, match.duration)}/min</span>
          </span>
          <ItemRow sd={sd} items={me.items} size={22} />
        </button>
        <button
          type="button"
          className="accent-button secondary"
          onClick={() => frame.openGame({ matchId: match.id, platform: player.platform, puuid: player.puuid }, false)}
        >
          View VEXA
        </button>
      </div>
      {open && <RowScoreboard sd={sd} match={match} player={player} />}
    </div>
  );
}
