import { useState } from 'react';

import { api } from '../../api/commands';
import type { StaticData, TeamMember } from '../../api/types';
import { useLatest } from '../../shared/build/use_latest';
import { Icon } from '../../shared/components/icon';
import { image_url } from '../../shared/image_url';
import { STORAGE_KEYS, read_switch, write_switch } from '../../shared/storage';
import { position_label } from '../../shared/tables';
import { member_name, solo_rank_text } from './champ_select';

// A teammate's Solo/Duo rank; empty when it cannot be had.
function MemberRank({ name, platform }: { name: string; platform: string }) {
  const loaded = useLatest(`${platform}:${name}`, async () => {
    const player = await api.lookup(name, platform);
    return solo_rank_text(await api.ranks(platform, player.puuid));
  });
  if (loaded.state === 'ok') return <span className="member-rank">{loaded.value}</span>;
  return <span className="member-rank muted">{loaded.state === 'failed' ? '' : '…'}</span>;
}

// rank: the Riot ID whose rank shows, or null for none.
function MemberRow({ sd, member, rank, platform }: { sd: StaticData; member: TeamMember; rank: string | null; platform: string }) {
  return (
    <li className={member.isMe ? 'member me' : 'member'}>
      <Icon
        src={member.championId > 0 ? image_url.champion(sd, member.championId) : null}
        size={32}
        className={member.hovering ? 'hovering' : undefined}
        title={sd.champions[String(member.championId)]?.name}
      />
      <div className="member-text">
        <span>{member_name(sd, member)}</span>
        <span className="muted">{position_label(member.position)}</span>
      </div>
      {rank !== null && <MemberRank name={rank} platform={platform} />}
    </li>
  );
}

interface TeamsProps {
  sd: StaticData;
  myTeam: TeamMember[];
  theirTeam: TeamMember[];
  bans: number[];
  platform: string;
}

export function Teams({ sd, myTeam, theirTeam, bans, platform }: TeamsProps) {
  const [show_ranks, setShowRanks] = useState(() => read_switch(STORAGE_KEYS.showTeammateRanks));
  const toggle = (on: boolean) => {
    setShowRanks(on);
    write_switch(STORAGE_KEYS.showTeammateRanks, on);
  };
  return (
    <div className="teams">
      <section className="panel team">
        <div className="panel-head">
          <h3>Your team</h3>
          <label>
            <input type="checkbox" checked={show_ranks} onChange={(event) => toggle(event.target.checked)} /> Show ranks
          </label>
        </div>
        <ul>
          {myTeam.map((member) => (
            <MemberRow key={member.cellId} sd={sd} member={member} rank={show_ranks && !member.isMe && member.name !== '' ? member.name : null}
              platform={platform}
            />
          ))}
        </ul>
      </section>
      <section className="panel team enemy">
        <div className="panel-head">
          <h3>Enemy team</h3>
        </div>
        <ul>
          {theirTeam.map((member) => (
            <MemberRow key={member.cellId} sd={sd} member={member} rank={null} platform={platform} />
          ))}
        </ul>
      </section>
      {bans.length > 0 && (
        <section className="panel bans">
          <div className="panel-head">
            <h3>Bans</h3>
          </div>
          <div className="ban-row">
            {bans.map((id, index) => (
              <Icon key={index} src={image_url.champion(sd, id)} size={24} className="banned" title={sd.champions[String(id)]?.name} />
            ))}
          </div>
        </section>
      )}
    </div>
  );
}
