// The records the back end answers and the page sends, as JSON. Field names
// are the channel's own (camelCase; the static-data record keeps snake_case).

export type JsonObject = { [key: string]: unknown };

export interface Settings {
  gameName: string | null;
  tagLine: string | null;
  platform: string;
  puuid: string | null;
  serverUrl: string;
}

export interface Account {
  discordId: string;
  username: string;
  avatarUrl: string | null;
  riotId: string | null;
  status: string;
  isAdmin: boolean;
}

export interface AuthState {
  state: string; // "signed_out", "approved", "pending", "denied", "disabled"
  account: Account | null;
  needsRiotId: boolean;
  offline: boolean;
}

export interface PendingUpdate {
  version: string;
  notes: string | null;
}

export interface Named {
  id: string;
  name: string;
}

export interface Rune {
  name: string;
  icon: string;
}

export interface Tree {
  id: number;
  rows: number[][];
}

export interface ItemInfo {
  tags: string[];
  gold: number;
  from: number[];
  desc: string;
}

export interface StaticData {
  version: string;
  champions: Record<string, Named>;
  items: Record<string, string>;
  spells: Record<string, Named>;
  runes: Record<string, Rune>;
  trees: Tree[];
  champion_tags: Record<string, string[]>;
  item_info: Record<string, ItemInfo>;
}

export interface Participant {
  puuid: string;
  riotId: string;
  championId: number;
  teamId: number;
  win: boolean;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  gold: number;
  damage: number;
  vision: number;
  level: number;
  position: string;
  items: number[];
  spells: number[];
  keystone: number;
  subStyle: number;
  damageTaken: number;
  wardsPlaced: number;
  wardsKilled: number;
  controlWards: number;
  firstBlood: boolean;
  soloKills: number;
  earlyTakedowns: number;
  timeDead: number;
  objectiveTakedowns: number;
  turretTakedowns: number;
  damageObjectives: number;
  allyHealShield: number;
  controlWardsBought: number;
  augments: number[];
}

export interface TeamObjectives {
  teamId: number;
  win: boolean;
  towers: number;
  inhibitors: number;
  dragons: number;
  barons: number;
  heralds: number;
  grubs: number;
  atakhan: number;
}

export interface MatchSummary {
  id: string;
  queueId: number;
  created: number;
  duration: number;
  remake: boolean;
  participants: Participant[];
  full: boolean;
  teams: TeamObjectives[];
  v: number;
  patch: string;
}

export interface RankEntry {
  queue: string;
  tier: string;
  division: string;
  lp: number;
  wins: number;
  losses: number;
}

export interface Mastery {
  championId: number;
  level: number;
  points: number;
  lastPlayTime: number;
}

export interface Profile {
  puuid: string;
  gameName: string;
  tagLine: string;
  level: number;
  iconId: number;
  ranks: RankEntry[];
  mastery: Mastery[];
  masteryScore: number;
}

export interface PlayerRef {
  puuid: string;
  gameName: string;
  tagLine: string;
}

export interface HistoryPage {
  matches: MatchSummary[];
  nextStart: number;
  done: boolean;
}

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

export interface SeenPlayer {
  puuid: string;
  gameName: string;
  tagLine: string;
  games: number;
  lastPlayed: number;
  lastChampionId: number;
}

export interface TeamMember {
  cellId: number;
  championId: number;
  hovering: boolean;
  position: string;
  puuid: string;
  name: string;
  isMe: boolean;
}

export interface ChampSelect {
  myChampion: number;
  myPosition: string;
  locked: boolean;
  myTeam: TeamMember[];
  theirTeam: TeamMember[];
  bans: number[];
}

export interface SwiftplaySlot {
  index: number;
  championId: number;
  position: string;
  perkIds: number[];
  spells: number[];
}

export interface LcuStatus {
  connected: boolean;
  phase: string;
  champSelect: ChampSelect | null;
  gameMode: string;
  queueId: number;
  swiftplay: { queueId: number; slots: SwiftplaySlot[] } | null;
  endedGameId: number;
}

export interface LaneMetaRow {
  position: string;
  champion: string;
  tier: number;
  rank: number;
  winRate: number;
  pickRate: number;
  banRate: number;
  roleRate: number;
}

export interface PerfPlayer {
  platform: string;
  puuid: string;
  label: string;
}

// A player's performance report as stored (the refresh writes it).
export interface CardStats {
  games: number;
  wins: number;
  winRate: number;
  kda: number;
  dmgMin: number;
  visionMin: number;
  csMin: number;
  goldMin: number;
  kp: number;
  killsPerGame: number;
}

export interface CardBench {
  tier: string;
  winRate: number;
  kda: number;
  games: number;
}

// Changes of the recent games against the earlier ones, in percent; null
// where one side has nothing to compare.
export interface CardTrend {
  recentGames: number;
  earlierGames: number;
  kda: number | null;
  dmgMin: number | null;
  visionMin: number | null;
  csMin: number | null;
  goldMin: number | null;
  kp: number | null;
  killsPerGame: number | null;
}

export interface ReportCard {
  championId: number;
  role: string; // "TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY" or ""
  stats: CardStats;
  bench: CardBench | null;
  trend: CardTrend | null;
  vexa: Vexa | null;
  vexaGames: number;
}

export interface Report {
  updatedAt: number;
  tier: string;
  patch: string;
  rankedGamesScanned: number;
  cards: ReportCard[];
  notes: string[];
  vexa: Vexa | null;
  vexaGames: number;
}

export interface PerformanceState {
  running: boolean;
  done: number;
  total: number;
  report: Report | null;
  error: string | null;
  puuid: string;
  label: string;
  busyOther: boolean;
}

export interface JobProgress {
  running: boolean;
  done: number;
  total: number;
  error: string | null;
  added: number;
  exhausted: boolean;
  puuid: string;
  label: string;
}

// One ranked game of one player; the per-minute figures and kp are null
// when the back end could not compute them.
export interface ProgressRow {
  id: string;
  created: number;
  patch: string;
  queueId: number;
  championId: number;
  role: string;
  win: boolean;
  csMin: number | null;
  visionMin: number | null;
  dmgMin: number | null;
  deaths: number;
  kp: number | null;
  vexa: { overall: number | null; areas: (number | null)[] } | null;
}

export interface ProgressView {
  puuid: string;
  rows: ProgressRow[];
  older: JobProgress;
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

export interface CompareStats {
  games: number;
  wins: number;
  winRate: number;
  csMin: number;
  visionMin: number;
  dmgMin: number;
  deaths: number;
  kp: number;
}

export interface CompareSide {
  games: number;
  vexaGames: number;
  need: number;
  vexa: Vexa | null;
  stats: CompareStats | null;
  roles: { key: string; games: number }[];
  champions: { key: number; games: number }[];
}

export interface CompareView {
  loaded: boolean;
  role: string;
  defaultRole: string;
  me: CompareSide | null;
  them: CompareSide | null;
  meRows: ProgressRow[];
  themRows: ProgressRow[];
  job: JobProgress;
}

export interface RunePageInput {
  name: string;
  primaryStyleId: number;
  subStyleId: number;
  perkIds: number[];
}

export interface SlotWrite {
  index: number;
  page?: RunePageInput | null;
  spells?: number[];
}

export interface SwiftplayResult {
  assigned: number[];
  pages: { index: number; name: string }[];
  spells: number[];
  problems: { index: number; text: string }[];
}

export interface ItemBlock {
  title: string;
  items: number[];
}

export interface ItemSetInput {
  title: string;
  championId: number;
  blocks: ItemBlock[];
}

export interface PresetItems {
  starter: number[];
  boots: number[];
  core: number[];
  situational: number[];
}

export interface Preset {
  id: string;
  championId: number;
  name: string;
  primaryStyleId: number;
  subStyleId: number;
  perkIds: number[];
  items: PresetItems | null;
}

export interface RecommendedPage {
  primaryStyleId: number;
  subStyleId: number;
  perkIds: number[];
  spells: number[];
  shardsNote: string | null;
}

export interface LiveEnemy {
  championId: number;
  items: number[];
  kills: number;
  deaths: number;
  assists: number;
  level: number;
}

export interface LiveTipsInput {
  myItems: number[];
  enemies: LiveEnemy[];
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
  tips: { itemId: number; reason: string; enemies: number[] }[];
}

export interface LivePlayer {
  riotId: string;
  championKey: string;
  teamId: number;
  level: number;
  kills: number;
  deaths: number;
  assists: number;
  cs: number;
  wardScore: number;
  items: number[];
  position: string;
}

export interface LiveStats {
  gameTime: number;
  gameMode: string;
  myRiotId: string;
  myGold: number;
  myKeystone: number;
  players: LivePlayer[];
}

export interface ActiveParticipant {
  puuid: string;
  riotId: string;
  teamId: number;
  championId: number;
  spells: number[];
  keystone: number;
  subStyle: number;
}

export interface ActiveGame {
  queueId: number;
  gameStart: number;
  participants: ActiveParticipant[];
  bans: unknown[];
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

// One op.gg item choice. games below 0 marks a group the page made itself
// (from a preset): it has no statistics to show.
export interface ItemGroup {
  ids: number[];
  winRate: number;
  pickRate: number;
  games: number;
}

export interface BuildRunes {
  primaryStyle: number;
  subStyle: number;
  primary: number[]; // keystone first
  secondary: number[];
  shards: number[];
  winRate: number;
  pickRate: number;
  games: number;
}

export interface BuildMatchup {
  championId: number;
  name: string;
  myWinRate: number;
  games: number;
}

export interface Build {
  championId: number;
  position: string;
  mode: string;
  tier: number | null;
  rank: number | null;
  winRate: number;
  pickRate: number;
  banRate: number;
  games: number | null;
  runes: BuildRunes | null;
  spells: number[];
  starter: ItemGroup | null;
  boots: ItemGroup | null;
  core: ItemGroup | null;
  fourth: ItemGroup[];
  fifth: ItemGroup[];
  sixth: ItemGroup[];
  skillOrder: string[];
  skillMax: string[];
  weakAgainst: BuildMatchup[];
  strongAgainst: BuildMatchup[];
  note: string | null;
}

export interface VexaArea {
  key: string;
  name: string;
  score: number;
}

export interface Tilt {
  dropPct: number;
  afterLossGames: number;
  afterWinGames: number;
  text: string;
}

export interface Vexa {
  overall: number;
  areas: VexaArea[];
  games: number;
  tilt: Tilt | null;
  tiltNote: string | null;
}

export interface GameVexa {
  vexa: Vexa | null;
  note: string | null;
  versus: string; // "lane", "team", or "" without an index
  opponentChampion: number | null;
  selfVexa: Vexa | null;
  selfBaseline: string; // "champion", "role", "overall" or ""
  selfGames: number;
}

export interface Augment {
  name: string;
  icon: string;
}

export interface GameView {
  summary: MatchSummary;
  gameVexa: GameVexa;
  augments: Record<string, Augment>;
}

export interface DamageRow {
  kind: string;
  slot: string;
  name: string;
  icon: string;
  championId: number;
  physical: number;
  magic: number;
  trueDmg: number;
  total: number;
}

export interface DamageGroup {
  championId: number;
  total: number;
  rows: DamageRow[];
}

export interface DamageSide {
  total: number;
  fights: number;
  totals: DamageRow[];
  groups: DamageGroup[];
  structures: DamageRow[];
}

export interface GameDamage {
  damage: { taken: DamageSide | null; dealt: DamageSide | null } | null;
  elder: number[] | null;
  note: string | null;
}

// op.gg's average KDA for the champion in its lane at the player's tier.
export interface GameBench {
  tier: string;
  kda: number;
  games: number;
}

export interface SettingsCategoryPreview {
  category: string;
  label: string;
  detail: string;
  note: string | null;
  defaultOn: boolean;
  inFile: boolean;
  changes: number;
  summary: string[];
}

export interface SettingsPreview {
  fileName: string;
  from: string;
  exportedAt: string;
  categories: SettingsCategoryPreview[];
}

export interface ApplyOutcome {
  changed: number;
  notApplied: number;
}

export interface ShareLink {
  id: string;
  url: string;
  expiresAt?: string | null;
}
