import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { Profile, RankEntry, StaticData } from '../../api/types';
import type { PlayerTarget } from '../../frame/frame_context';
import { Artwork } from '../../shared/components/artwork';
import { Icon } from '../../shared/components/icon';
import { ErrorBox, Loading } from '../../shared/components/status';
import { compact_number, format_tier, time_ago, win_rate } from '../../shared/format';
import { image_url } from '../../shared/image_url';
import { RANKED_QUEUES, TIER_COLOURS } from '../../shared/tables';
import { MatchHistory } from './match_history';

interface ProfilePanelProps {
  sd: StaticData;
  player: PlayerTarget;
  isMe: boolean;
  onViewPerformance: () => void;
}

type Loaded = { profile: Profile } | { error: string };

// One player's banner, ranked queues, masteries and match history. The frame
// draws it afresh for every player, so a late answer for another is dropped
// with the panel.
export function ProfilePanel({ sd, player, isMe, onViewPerformance }: ProfilePanelProps) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    let current = true;
    api.profile(player.platform, player.puuid).then(
      (profile) => current && setLoaded({ profile }),
      (failure: unknown) => current && setLoaded({ error: error_message(failure) }),
    );
    return () => {
      current = false;
    };
  }, [player.platform, player.puuid]);

  if (loaded === null) return <Loading text="Loading profile…" />;
  if ('error' in loaded) return <ErrorBox message={loaded.error} />;
  const { profile } = loaded;
  const top = profile.mastery[0];

  return (
    <div className="profile">
      {/* Without a mastery champion there is no art: the banner is only as tall as its content. */}
      <section className={top ? 'banner' : 'banner plain'}>
        {top && (
          <>
            <Artwork className="banner-art" src={image_url.splash(sd, top.championId)} eager />
            <div className="banner-fade" />
          </>
        )}
        <div className="banner-content">
          <Icon src={image_url.profile_icon(sd, profile.iconId)} size={72} className="banner-icon" />
          <div>
            <h1>
              {profile.gameName}
              <span className="muted">#{profile.tagLine}</span>
            </h1>
            <div>Level {profile.level}</div>
            {!isMe && (
              <button type="button" className="accent-button" onClick={onViewPerformance}>
                View performance
              </button>
            )}
          </div>
        </div>
      </section>
      <section className="ranked-queues">
        {RANKED_QUEUES.map((queue) => (
          <RankedQueue key={queue.value} label={queue.label} entry={profile.ranks.find((r) => r.queue === queue.value)} />
        ))}
      </section>
      {profile.mastery.length > 0 && (
        <section>
          <h2>Champion mastery</h2>
          <div className="mastery-grid">
            {profile.mastery.map((m) => (
              <div className="mastery-card" key={m.championId}>
                <Artwork className="mastery-art" src={image_url.loading(sd, m.championId)} />
                <div className="mastery-name">{sd.champions[String(m.championId)]?.name ?? 'Champion'}</div>
                <div className="small">
                  Mastery {m.level} · {compact_number(m.points)}
                </div>
                {m.lastPlayTime > 0 && <div className="small muted">Last played {time_ago(m.lastPlayTime)}</div>}
              </div>
            ))}
          </div>
          <div className="muted small">
            Total mastery score {profile.masteryScore.toLocaleString('en-US')}
          </div>
        </section>
      )}
      <MatchHistory sd={sd} player={player} />
    </div>
  );
}

function RankedQueue({ label, entry }: { label: string; entry: RankEntry | undefined }) {
  return (
    <div className="ranked-queue">
      {entry ? (
        <Artwork className="emblem" src={image_url.emblem(entry.tier)} />
      ) : (
        <span className="emblem empty" />
      )}
      <div>
        <div className="muted small">{label}</div>
        {entry ? (
          <>
            <div style={{ color: TIER_COLOURS[entry.tier.toUpperCase()] }}>
              {format_tier(entry.tier, entry.division)} {entry.lp} LP
            </div>
            <div className="small muted">
              {entry.wins}W {entry.losses}L · {win_rate(entry.wins, entry.losses)}%
            </div>
          </>
        ) : (
          <div className="muted">Unranked</div>
        )}
      </div>
    </div>
  );
}
