// One wrapper per back-end command. Views call these, never call_command
// directly; the read commands go through the page cache with the lifetimes
// below. Every argument object is sent exactly as listed, null standing for an
// absent optional value.
import { call_command } from './bridge';
import { known_matches, remember_matches, unknown_match_ids } from './match_map';
import { HOUR, MINUTE, cached, clear_page_cache, drop_cached, keep_cached } from './page_cache';
import type {
  ActiveGame,
  AuthState,
  Build,
  CompareFriends,
  CompareOptIn,
  CompareView,
  ApplyOutcome,
  GameBench,
  GameDamage,
  GameView,
  HistoryPage,
  ItemSetInput,
  JobProgress,
  LaneMetaRow,
  LcuStatus,
  LiveStats,
  MatchSummary,
  MatchupTips,
  MatchupTipsInput,
  PatchChanges,
  PendingUpdate,
  PerfPlayer,
  PerformanceState,
  PlayerRef,
  ProgressView,
  Preset,
  Profile,
  RankEntry,
  RankHistory,
  RecommendedPage,
  RunePageInput,
  SearchAnswer,
  SeenPlayer,
  SettingsPreview,
  ShareLink,
  Settings,
  SlotWrite,
  StaticData,
  SwiftplayResult,
  TierListAnswer,
} from './types';

// The League client shows some players (bots, hidden names) with a puuid of
// its own in this form, which Riot's API does not know.
const CLIENT_PUUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

let static_data: Promise<StaticData> | null = null;

function lookup(riotId: string, platform: string): Promise<PlayerRef> {
  return cached(`acc:${platform}:${riotId.toLowerCase()}`, 10 * MINUTE, () =>
    call_command<PlayerRef>('lookup_player', { riotId, platform }),
  );
}

function ranks(platform: string, puuid: string): Promise<RankEntry[]> {
  return cached(`ranks:${platform}:${puuid}`, 10 * MINUTE, () =>
    call_command<RankEntry[]>('get_ranks', { platform, puuid }),
  );
}

function laneMeta(): Promise<LaneMetaRow[]> {
  return cached('meta', 6 * HOUR, () => call_command<LaneMetaRow[]>('get_lane_meta'));
}

export const api = {
  // Application shell
  settings: () => call_command<Settings>('get_settings'),
  setIdentity: (riotId: string, platform: string) =>
    call_command<Settings>('set_identity', { riotId, platform }),
  pendingUpdate: () => call_command<PendingUpdate | null>('pending_update'),
  installUpdate: () => call_command<unknown>('install_update'),
  setServer: (serverUrl: string) => call_command<Settings>('set_server', { serverUrl }),
  testServer: (serverUrl: string) => call_command<unknown>('test_server', { serverUrl }),

  // Sign-in
  authState: () => call_command<AuthState>('auth_state'),
  signIn: () => call_command<AuthState>('sign_in'),
  cancelSignIn: () => call_command<unknown>('cancel_sign_in'),
  submitRiotId: (riotId: string) => call_command<AuthState>('submit_riot_id', { riotId }),
  // Nothing of the previous account may be answered from the cache afterwards.
  signOut: () => {
    clear_page_cache();
    return call_command<unknown>('sign_out');
  },
  // Everything loads afresh except Riot-ID lookups, which do not go stale.
  refreshPlayerData: () => {
    keep_cached((key) => key.startsWith('acc:'));
    return call_command<unknown>('clear_cache');
  },

  // Players and matches
  lookup,
  searchPlayers: (query: string, platform: string) =>
    cached(`search:${platform}:${query.trim().toLowerCase()}`, 10 * MINUTE, () =>
      call_command<SearchAnswer>('search_players', { query, platform }),
    ),
  seenPlayers: (platform: string) =>
    cached(`seen:${platform}`, 5 * MINUTE, () =>
      call_command<SeenPlayer[]>('seen_players', { platform }),
    ),
  profile: (platform: string, puuid: string) =>
    cached(`prof:${platform}:${puuid}`, 2 * MINUTE, () =>
      call_command<Profile>('get_profile', { platform, puuid }),
    ),
  matchIds: (platform: string, puuid: string, start: number, count: number, queue: number | null) =>
    cached(`ids:${platform}:${puuid}:${start}:${count}:${queue ?? ''}`, MINUTE, () =>
      call_command<string[]>('get_match_ids', { platform, puuid, start, count, queue }),
    ),
  history: (
    platform: string,
    puuid: string,
    start: number,
    count: number,
    queue: number | null,
    before: number | null,
  ) =>
    cached(
      `hist:${platform}:${puuid}:${start}:${count}:${queue ?? ''}:${before ?? ''}`,
      MINUTE,
      () => call_command<HistoryPage>('get_history', { platform, puuid, start, count, queue, before }),
    ),
  matches: async (platform: string, ids: string[]): Promise<MatchSummary[]> => {
    const missing = unknown_match_ids(ids);
    if (missing.length > 0) {
      remember_matches(await call_command<MatchSummary[]>('get_matches', { platform, ids: missing }));
    }
    return known_matches(ids);
  },
  ranks,
  playerRanks: async (platform: string, puuid: string, riotId: string): Promise<RankEntry[]> => {
    const known = puuid !== '' && !CLIENT_PUUID.test(puuid);
    const riot_puuid = known ? puuid : (await lookup(riotId, platform)).puuid;
    return ranks(platform, riot_puuid);
  },
  game: (platform: string, puuid: string, matchId: string) =>
    call_command<GameView>('get_game', { platform, puuid, matchId }),
  gameDamage: (platform: string, puuid: string, matchId: string) =>
    cached(`dmg:${matchId}:${puuid}`, 10 * MINUTE, () =>
      call_command<GameDamage>('get_game_damage', { platform, puuid, matchId }),
    ),
  activeGame: (platform: string, puuid: string) =>
    cached(`live:${platform}:${puuid}`, MINUTE, () =>
      call_command<ActiveGame>('get_active_game', { platform, puuid }),
    ),

  // Static data: one call for the whole run, asked again only after a failure.
  staticData: (): Promise<StaticData> => {
    if (!static_data) {
      const pending = call_command<StaticData>('get_static');
      static_data = pending;
      pending.catch(() => {
        if (static_data === pending) static_data = null;
      });
    }
    return static_data;
  },

  // League client and the running game
  lcuStatus: () => call_command<LcuStatus>('lcu_status'),
  liveStats: () => call_command<LiveStats>('get_live_stats'),
  applyChampSelectSpells: (spells: number[]) =>
    call_command<unknown>('apply_champ_select_spells', { spells }),

  // Builds, tier list and tips
  build: (championId: number, position: string, mode: string) =>
    cached(`build:${championId}:${position}:${mode}`, HOUR, () =>
      call_command<Build>('get_build', { championId, position, mode }),
    ),
  laneMeta,
  // The lane the champion is played in most; "mid" when that is unknown.
  defaultLane: async (champion: string): Promise<string> => {
    let rows: LaneMetaRow[];
    try {
      rows = await laneMeta();
    } catch {
      return 'mid';
    }
    let best: LaneMetaRow | null = null;
    for (const row of rows) {
      if (row.champion === champion && (best === null || row.roleRate > best.roleRate)) best = row;
    }
    return best ? best.position : 'mid';
  },
  matchupTips: (input: MatchupTipsInput) =>
    cached(`tips:${JSON.stringify(input)}`, 10 * MINUTE, () =>
      call_command<MatchupTips>('get_matchup_tips', input),
    ),
  tierlist: (role: string, force = false) => {
    const key = `tier:${role}`;
    if (force) drop_cached(key);
    return cached(key, MINUTE, () => call_command<TierListAnswer>('get_tierlist', { role }));
  },
  patchChanges: (force = false) => {
    if (force) drop_cached('patch-changes');
    return cached('patch-changes', MINUTE, () => call_command<PatchChanges>('get_patch_changes'));
  },
  openPatchNotes: (url: string) => call_command<unknown>('open_patch_notes', { url }),

  // Performance, progress and compare
  performanceState: (player: PerfPlayer | null) =>
    call_command<PerformanceState>('get_performance_state', { player }),
  startPerformanceRefresh: (player: PerfPlayer | null) =>
    call_command<PerformanceState>('start_performance_refresh', { player }),
  progress: () => call_command<ProgressView>('get_progress'),
  loadOlderGames: () => call_command<JobProgress>('start_load_older'),
  rankHistory: () => call_command<RankHistory>('get_rank_history'),
  compareFriends: () => call_command<CompareFriends>('compare_friends'),
  compareOptIn: (on: boolean | null) => call_command<CompareOptIn>('compare_opt_in', { on }),
  startCompare: (player: PerfPlayer) => call_command<JobProgress>('start_compare', { player }),
  compareState: () => call_command<JobProgress>('compare_state'),
  compareView: (puuid: string, role: string | null, champion: number) =>
    call_command<CompareView>('compare_view', { puuid, role, champion }),
  gameBench: (platform: string, puuid: string, championId: number, position: string) =>
    cached(`gbench:${puuid}:${championId}:${position}`, HOUR, () =>
      call_command<GameBench | null>('get_game_bench', { platform, puuid, championId, position }),
    ),

  // Client imports and presets
  importRunes: (page: RunePageInput) => call_command<unknown>('import_runes', { page }),
  importSwiftplay: (writes: SlotWrite[]) =>
    call_command<SwiftplayResult>('import_swiftplay', { writes }),
  importItemSet: (set: ItemSetInput) => call_command<unknown>('import_item_set', { set }),
  recommendedPages: (championId: number, position: string, fallbackShards: number[]) =>
    cached(`rec:${championId}:${position}:${fallbackShards.join(',')}`, 10 * MINUTE, () =>
      call_command<RecommendedPage[]>('recommended_pages', { championId, position, fallbackShards }),
    ),
  presets: (championId: number) => call_command<Preset[]>('list_presets', { championId }),
  savePreset: (preset: Preset) => call_command<Preset>('save_preset', { preset }),
  deletePreset: (id: string) => call_command<unknown>('delete_preset', { id }),

  // Game settings transfer
  // The saved file's path; null when the save dialog was cancelled.
  settingsExport: () => call_command<string | null>('settings_export'),
  // null when the open dialog was cancelled.
  settingsOpen: () => call_command<SettingsPreview | null>('settings_open'),
  settingsOpenLink: (link: string) => call_command<SettingsPreview>('settings_open_link', { link }),
  settingsApply: (categories: string[]) => call_command<ApplyOutcome>('settings_apply', { categories }),
  // When the backup was taken, as text; null without a backup.
  settingsBackupInfo: () => call_command<string | null>('settings_backup_info'),
  settingsUndo: () => call_command<unknown>('settings_undo'),
  shareCreate: () => call_command<ShareLink>('settings_share_create'),
  shareList: () => call_command<{ links: ShareLink[] }>('settings_share_list'),
  shareDelete: (id: string) => call_command<unknown>('settings_share_delete', { id }),
};

export type Api = typeof api;
