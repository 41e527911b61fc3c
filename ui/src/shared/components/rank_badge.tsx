import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import type { RankEntry } from '../../api/types';
import { is_apex_tier } from '../format';
import { image_url } from '../image_url';
import { SHORT_TIER_NAMES, TIER_COLOURS } from '../tables';
import { Icon } from './icon';

export interface RankBadgeView {
  text: string;
  tooltip: string;
  tier: string;
}

// What the badge shows for a player's entries: solo/duo first, else flex;
// null when the player is unranked in both.
export function rank_badge_view(entries: readonly RankEntry[], note?: string): RankBadgeView | null {
  const solo = entries.find((entry) => entry.queue === 'RANKED_SOLO_5x5');
  const entry = solo ?? entries.find((candidate) => candidate.queue === 'RANKED_FLEX_SR');
  if (!entry) return null;
  const tier = entry.tier.toUpperCase();
  const short = SHORT_TIER_NAMES[tier] ?? entry.tier;
  const text = is_apex_tier(tier) ? `${short} ${entry.lp}LP` : `${short} ${entry.division}`;
  const detail = `${solo ? 'Solo/Duo' : 'Flex'}: ${text}, ${entry.lp} LP, ${entry.wins}W ${entry.losses}L`;
  return { text, tooltip: note ? `${note}. ${detail}` : detail, tier };
}

interface RankBadgeProps {
  platform: string;
  puuid: string;
  riotId: string;
  note?: string;
  emblem?: boolean;
}

type Loaded = { key: string; entries: RankEntry[] | null };

// The rank of any player of a scoreboard or team list.
export function RankBadge({ platform, puuid, riotId, note, emblem = false }: RankBadgeProps) {
  const key = `${platform}\n${puuid}\n${riotId}`;
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    let current = true;
    api.playerRanks(platform, puuid, riotId).then(
      (entries) => current && setLoaded({ key, entries }),
      () => current && setLoaded({ key, entries: null }),
    );
    // An answer for a player no longer shown is dropped.
    return () => {
      current = false;
    };
  }, [key, platform, puuid, riotId]);

  if (loaded === null || loaded.key !== key) return <span className="rank-badge muted">…</span>;
  if (loaded.entries === null) {
    return (
      <span className="rank-badge muted" title="Rank unavailable">
        –
      </span>
    );
  }
  const view = rank_badge_view(loaded.entries, note);
  if (view === null) return <span className="rank-badge muted">Unranked</span>;
  return (
    <span className="rank-badge" title={view.tooltip} style={{ color: TIER_COLOURS[view.tier] }}>
      {emblem && <Icon src={image_url.emblem(view.tier)} size={16} />}
      {view.text}
    </span>
  );
}
