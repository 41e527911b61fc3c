import '../views.css';
import './profile.css';

import type { StaticData } from '../../api/types';
import { same_player, useFrame } from '../../frame/frame_context';
import { ProfilePanel } from './profile_panel';
import { SearchBox } from './search_box';

// The Profile tab: the player search, then the viewed player's profile.
export default function ProfileView() {
  const frame = useFrame();
  const sd = frame.staticData as StaticData;
  const viewed = frame.viewed;
  const platform = viewed?.platform ?? frame.settings?.platform ?? 'na1';
  return (
    <div className="view" data-view="profile">
      <SearchBox
        key={platform}
        sd={sd}
        initialPlatform={platform}
        onOpen={(player) =>
          frame.showPlayer({
            puuid: player.puuid,
            platform: player.platform,
            label: `${player.gameName}#${player.tagLine}`,
          })
        }
      />
      {viewed ? (
        <ProfilePanel
          key={`${viewed.platform}\n${viewed.puuid}\n${frame.profileRound}`}
          sd={sd}
          player={viewed}
          isMe={same_player(viewed, frame.identity)}
          onViewPerformance={() => frame.viewPerformance(viewed)}
        />
      ) : (
        <p className="muted">Set your Riot ID in Settings, or look up a player above.</p>
      )}
    </div>
  );
}
