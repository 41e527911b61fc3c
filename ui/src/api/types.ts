// The records the back end answers and the page sends, as JSON. Those the
// back end describes are generated from its own records (generated/records.ts:
// scripts/gen-page-types); this file names a few of them as the page knows
// them and keeps the rest, each for a reason: the answers the back end hands
// through from the service or op.gg untouched (it holds no record of them),
// the arguments the page builds, and MatchupTips, whose key "class" no C++
// member can carry. Field names are the channel's own (camelCase; the
// static-data record keeps snake_case).
import type {
  ActivePlayer,
  ApplyResult,
  Area,
  Bench,
  Card,
  ChampSelectStatus,
  ChoiceRow,
  LiveTipsInput,
  MasteryEntry,
  Matchup,
  RankEntry,
  RunePageInput,
  Stats,
  Tip,
  Trend,
} from './generated/records';

export type * from './generated/records';

export type JsonObject = { [key: string]: unknown };

// The generated records under the names the page gives them.
export type Mastery = MasteryEntry;
export type ChampSelect = ChampSelectStatus;
export type CardStats = Stats;
export type CardBench = Bench;
// Changes of the recent games against the earlier ones, in percent; null
// where one side has nothing to compare.
export type CardTrend = Trend;
export type ReportCard = Card;
export type ActiveParticipant = ActivePlayer;
// One op.gg item choice. games below 0 marks a group the page made itself
// (from a preset): it has no statistics to show.
export type ItemGroup = ChoiceRow;
export type BuildMatchup = Matchup;
export type VexaArea = Area;
export type ApplyOutcome = ApplyResult;

export interface SearchResult {
  gameName: string;
  tagLine: string;
  iconId: number;
  level: number;
  tier: string;
  division: number;
  lp: number;
}

export interface SearchAnswer {
  results: SearchResult[];
  ok: boolean;
}

export interface PerfPlayer {
  platform: string;
  puuid: string;
  label: string;
}

// A ranked entry as the service recorded it.
export interface RankSnapshot extends RankEntry {
  recordedAt: number;
}

export interface RankHistory {
  snapshots: RankSnapshot[];
}

export interface CompareFriend {
  riotId: string;
  discordName: string;
}

export interface CompareFriends {
  friends: CompareFriend[];
}

export interface CompareOptIn {
  on: boolean;
}

export interface SlotWrite {
  index: number;
  page?: RunePageInput | null;
  spells?: number[];
}

export interface MatchupTipsInput {
  championId: number;
  enemies: number[];
  laneOpponent: number | null;
  keystone: number | null;
  buildItems: number[];
  live: LiveTipsInput | null;
}

export interface MatchupTips {
  class: string;
  classReason: string;
  tips: Tip[];
}

export interface TierListAnswer {
  patch: string;
  updatedAt: number;
  champions: {
    champion: string;
    tier: string;
    tierNum: number;
    winRate: number;
    pickRate: number;
    banRate: number;
  }[];
}

export interface PatchChanges {
  patch: string;
  pending: boolean;
  notesUrl?: string | null;
  champions: { name: string; label: string }[];
}

export interface ShareLink {
  id: string;
  url: string;
  expiresAt?: string | null;
}
