// Fixed tables that several views share: platforms, queues, positions and
// lanes, game modes, stat shards and rank tiers.

export interface Choice {
  value: string;
  label: string;
}

// In the order every server selector lists them.
export const PLATFORMS: readonly Choice[] = [
  { value: 'na1', label: 'NA' },
  { value: 'euw1', label: 'EUW' },
  { value: 'eun1', label: 'EUNE' },
  { value: 'kr', label: 'KR' },
  { value: 'br1', label: 'BR' },
  { value: 'la1', label: 'LAN' },
  { value: 'la2', label: 'LAS' },
  { value: 'oc1', label: 'OCE' },
  { value: 'tr1', label: 'TR' },
  { value: 'ru', label: 'RU' },
  { value: 'jp1', label: 'JP' },
  { value: 'me1', label: 'ME' },
  { value: 'sg2', label: 'SG' },
  { value: 'tw2', label: 'TW' },
  { value: 'vn2', label: 'VN' },
];

const QUEUE_NAMES: ReadonlyMap<number, string> = new Map([
  [0, 'Custom'],
  [400, 'Normal Draft'],
  [420, 'Ranked Solo/Duo'],
  [430, 'Normal Blind'],
  [440, 'Ranked Flex'],
  [450, 'ARAM'],
  [480, 'Swiftplay'],
  [490, 'Quickplay'],
  [700, 'Clash'],
  [720, 'ARAM Clash'],
  [900, 'URF'],
  [1020, 'One for All'],
  [1300, 'Nexus Blitz'],
  [1700, 'Arena'],
  [1900, 'URF'],
  [2400, 'ARAM: Mayhem'],
]);

export function queue_name(id: number): string {
  return QUEUE_NAMES.get(id) ?? `Queue ${id}`;
}

// The ranked queues a profile shows, in this order.
export const RANKED_QUEUES: readonly Choice[] = [
  { value: 'RANKED_SOLO_5x5', label: 'Ranked Solo/Duo' },
  { value: 'RANKED_FLEX_SR', label: 'Ranked Flex' },
];

const POSITION_LABELS: Readonly<Record<string, string>> = {
  top: 'Top',
  jungle: 'Jungle',
  middle: 'Mid',
  bottom: 'Bot',
  utility: 'Support',
};

const POSITION_LANES: Readonly<Record<string, string>> = {
  top: 'top',
  jungle: 'jungle',
  middle: 'mid',
  bottom: 'adc',
  utility: 'support',
};

// A team position ("MIDDLE", any case) as the page labels it; "" for others.
export function position_label(position: string): string {
  const key = position.toLowerCase();
  return Object.hasOwn(POSITION_LABELS, key) ? POSITION_LABELS[key] : '';
}

// A team position as the lane of an op.gg request; null for others.
export function position_lane(position: string): string | null {
  const key = position.toLowerCase();
  return Object.hasOwn(POSITION_LANES, key) ? POSITION_LANES[key] : null;
}

// The lanes of op.gg requests, in this order.
export const LANES: readonly Choice[] = [
  { value: 'top', label: 'Top' },
  { value: 'jungle', label: 'Jungle' },
  { value: 'mid', label: 'Mid' },
  { value: 'adc', label: 'ADC' },
  { value: 'support', label: 'Support' },
];

// The op.gg build mode for the client's game mode and queue.
export function opgg_mode(gameMode: string, queueId: number): string {
  const mode = gameMode.toUpperCase();
  if (mode === 'ARAM' || mode === 'KIWI' || queueId === 2400) return 'aram';
  if (mode === 'URF' || mode === 'ARURF') return 'urf';
  if (mode === 'NEXUSBLITZ') return 'nexus_blitz';
  if (queueId === 440) return 'flex';
  return 'ranked';
}

export const MODE_LABELS: Readonly<Record<string, string>> = {
  ranked: 'Ranked Solo',
  flex: 'Ranked Flex',
  aram: 'ARAM',
  urf: 'URF',
  nexus_blitz: 'Nexus Blitz',
};

export const STAT_SHARD_NAMES: ReadonlyMap<number, string> = new Map([
  [5008, 'Adaptive Force'],
  [5005, 'Attack Speed'],
  [5007, 'Ability Haste'],
  [5010, 'Move Speed'],
  [5001, 'Health Scaling'],
  [5011, 'Health'],
  [5013, 'Tenacity and Slow Resist'],
  [5002, 'Armor'],
  [5003, 'Magic Resist'],
]);

export function tier_label(tier: number): string {
  return `Tier ${tier}`;
}

export const BUILD_CLASS_LABELS: Readonly<Record<string, string>> = {
  tank: 'Tank',
  ad: 'AD',
  ap: 'AP',
};

// Rank badge texts and colours, by the tier as Riot writes it.
export const SHORT_TIER_NAMES: Readonly<Record<string, string>> = {
  IRON: 'Iron',
  BRONZE: 'Bronze',
  SILVER: 'Silver',
  GOLD: 'Gold',
  PLATINUM: 'Plat',
  EMERALD: 'Emerald',
  DIAMOND: 'Diamond',
  MASTER: 'Master',
  GRANDMASTER: 'GM',
  CHALLENGER: 'Chall',
};

// Iron, bronze, master and grandmaster are a shade lighter than their usual
// hue so that a rank reads at 4.5:1 on panels, controls and tinted rows.
export const TIER_COLOURS: Readonly<Record<string, string>> = {
  IRON: '#999999',
  BRONZE: '#ba906f',
  SILVER: '#a6b4bd',
  GOLD: '#d9b45b',
  PLATINUM: '#4fb3a9',
  EMERALD: '#3fbf73',
  DIAMOND: '#7a9cf0',
  MASTER: '#bd7fe4',
  GRANDMASTER: '#e57974',
  CHALLENGER: '#f2c94c',
};
