import { useEffect, useMemo, useRef, useState } from 'react';

import { api } from '../api/commands';
import { error_message } from '../api/error_message';
import type { Account, LcuStatus, PerfPlayer, Settings, StaticData } from '../api/types';
import { ErrorBox, Loading } from '../shared/components/status';
import { ErrorBoundary } from './error_boundary';
import {
  type FrameApi,
  FrameContext,
  type GameTarget,
  type OpenGame,
  type PlayerTarget,
  type BuildReport,
  type TierSelection,
  identity_target,
  same_player,
} from './frame_context';
import { TabView } from './tab_views';
import { type SwitchState, game_on, initial_switch_state, on_client_status } from './tab_switches';
import { DEFAULT_CLIENT_STATUS, TABS, type TabKey, type ViewKey, phase_label } from './tabs';
import { useEvent } from './use_event';

const POST_GAME_REFRESH_MS = 180_000;

type StaticState = { sd: StaticData } | { error: string } | null;

// Active while the document is visible and the window said it is (true
// until it says otherwise).
function useWindowActive(): boolean {
  const [window_active, setWindowActive] = useState(true);
  const [visible, setVisible] = useState(() => document.visibilityState !== 'hidden');
  useEvent('window-active', (active) => setWindowActive(active === true));
  useEffect(() => {
    const follow = () => setVisible(document.visibilityState !== 'hidden');
    document.addEventListener('visibilitychange', follow);
    return () => document.removeEventListener('visibilitychange', follow);
  }, []);
  return window_active && visible;
}

// The application body of a signed-in, approved user: navigation, the views,
// and the switches that follow the League client.
export function AppBody({ account, onSignedOut = () => {} }: { account: Account | null; onSignedOut?: () => void }) {
  const [settings, setSettings] = useState<Settings | null>(null);
  const [viewed, setViewed] = useState<PlayerTarget | null>(null);
  const [switches, setSwitches] = useState<SwitchState>(() => initial_switch_state('profile'));
  const [client, setClient] = useState<LcuStatus>(DEFAULT_CLIENT_STATUS);
  const [static_state, setStatic] = useState<StaticState>(null);
  const [game, setGame] = useState<OpenGame | null>(null);
  const [game_back, setGameBack] = useState<ViewKey | null>(null);
  const [open_error, setOpenError] = useState<string | null>(null);
  const [profile_round, setProfileRound] = useState(0);
  const [perf_player, setPerfPlayer] = useState<PerfPlayer | null>(null);
  const [tier_selection, setTierSelection] = useState<TierSelection | null>(null);
  const [build_reports, setBuildReports] = useState<ReadonlyMap<number, BuildReport>>(() => new Map());
  const active = useWindowActive();

  // Event handlers read the newest values through these.
  const switches_ref = useRef(switches);
  const settings_ref = useRef(settings);
  const main_ref = useRef<HTMLElement>(null);
  const refresh_timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const identity = useMemo(() => identity_target(settings), [settings]);
  const view = switches.view;

  const set_switches = (next: SwitchState) => {
    switches_ref.current = next;
    setSwitches(next);
  };
  const go = (next: ViewKey) => set_switches({ ...switches_ref.current, view: next });
  const scroll_to_top = () => {
    if (main_ref.current) main_ref.current.scrollTop = 0;
  };
  const adopt_settings = (next: Settings) => {
    const before = identity_target(settings_ref.current);
    settings_ref.current = next;
    setSettings(next);
    const after = identity_target(next);
    setViewed((shown) => (shown === null || same_player(shown, before) ? after : shown));
  };
  const refresh_player_data = () => {
    api.refreshPlayerData().catch(() => {});
    setProfileRound((round) => round + 1);
  };
  const open_game = (target: GameTarget, postGame: boolean) => {
    const current = switches_ref.current.view;
    if (current !== 'game') setGameBack(current);
    setGame({ ...target, postGame });
    go('game');
    scroll_to_top();
  };

  const follow_client = (status: LcuStatus) => {
    setClient(status);
    const outcome = on_client_status(switches_ref.current, status);
    set_switches(outcome.state);
    const me = identity_target(settings_ref.current);
    if (outcome.endedGame !== null && me) {
      open_game(
        { matchId: `${me.platform.toUpperCase()}_${outcome.endedGame}`, platform: me.platform, puuid: me.puuid },
        true,
      );
    }
    if (outcome.endOfGame) {
      refresh_player_data();
      if (refresh_timer.current) clearTimeout(refresh_timer.current);
      refresh_timer.current = setTimeout(refresh_player_data, POST_GAME_REFRESH_MS);
    }
  };

  useEffect(() => {
    let current = true;
    api.settings().then(
      async (loaded) => {
        let adopted = loaded;
        // An account that has a Riot ID needs no typing to become the identity.
        if (!loaded.puuid && account?.riotId) {
          try {
            adopted = await api.setIdentity(account.riotId, loaded.platform);
          } catch {
            // Without an identity the Settings tab opens below.
          }
        }
        if (!current) return;
        settings_ref.current = adopted;
        setSettings(adopted);
        const me = identity_target(adopted);
        setViewed(me);
        if (!me) go('settings');
      },
      () => {},
    );
    api.staticData().then(
      (sd) => current && setStatic({ sd }),
      (failure: unknown) => current && setStatic({ error: error_message(failure) }),
    );
    api.lcuStatus().then(
      (status) => current && follow_client(status),
      () => {},
    );
    return () => {
      current = false;
      if (refresh_timer.current) clearTimeout(refresh_timer.current);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once, when the body appears; the handlers read the newest values through refs
  }, []);

  useEvent('lcu-status', follow_client);
  useEvent('settings-changed', (next) => {
    adopt_settings(next);
    if (switches_ref.current.view === 'settings') go('profile');
  });

  const press = (tab: TabKey) => {
    if (tab === 'profile') setViewed(identity_target(settings_ref.current));
    if (tab === 'performance') setPerfPlayer(null);
    setTierSelection(null);
    go(tab);
  };
  const show_player = (player: PlayerTarget) => {
    setOpenError(null);
    setViewed(player);
    go('profile');
    scroll_to_top();
  };
  const open_player = (riotId: string) => {
    const platform = viewed?.platform ?? settings?.platform ?? 'na1';
    api.lookup(riotId, platform).then(
      (player) => show_player({ puuid: player.puuid, platform, label: `${player.gameName}#${player.tagLine}` }),
      (failure: unknown) => setOpenError(`Couldn't open ${riotId}: ${error_message(failure)}`),
    );
  };

  const frame: FrameApi = {
    account,
    settings,
    identity,
    viewed,
    staticData: static_state && 'sd' in static_state ? static_state.sd : null,
    client,
    game,
    profileRound: profile_round,
    perfPlayer: perf_player,
    tierSelection: tier_selection,
    buildReports: build_reports,
    openPlayer: open_player,
    showPlayer: show_player,
    openProfile: () => press('profile'),
    viewPerformance: (player) => {
      setPerfPlayer({ platform: player.platform, puuid: player.puuid, label: player.label });
      go('performance');
    },
    refreshPlayerData: refresh_player_data,
    signOut: () => {
      api.signOut().then(onSignedOut, onSignedOut);
    },
    openGame: open_game,
    backFromGame: () => go(game_back ?? 'profile'),
    adoptSettings: adopt_settings,
    setPerfPlayer,
    openChampion: (selection) => {
      setTierSelection(selection);
      go('champions');
      scroll_to_top();
    },
    reportBuild: (report) =>
      setBuildReports((reports) => {
        const next = new Map(reports);
        next.set(report.championId, report);
        return next;
      }),
  };

  // While the window is hidden or minimised nothing is drawn, which stops
  // every view's polling and listening; they load afresh when it returns.
  if (!active) return <div className="app-body" />;

  const playing = game_on(client);
  return (
    <FrameContext.Provider value={frame}>
      <div className="app-body">
        <nav className="nav">
          {TABS.map((tab) => (
            <button
              key={tab.key}
              type="button"
              className={tab.key === view ? 'nav-item active' : 'nav-item'}
              aria-current={tab.key === view ? 'page' : undefined}
              onClick={() => press(tab.key)}
            >
              {tab.label}
              {tab.key === 'live' && playing && <span className="live-dot" aria-label="Game running" />}
            </button>
          ))}
          <div className="nav-footer">
            {viewed && !same_player(viewed, identity) && (
              <div className="viewing">
                <span className="muted">Viewing</span>
                <span>{viewed.label}</span>
                {identity && (
                  <button type="button" className="link-button" onClick={() => press('profile')}>
                    Back to me
                  </button>
                )}
              </div>
            )}
            <div className="client-status">
              <span className={client.connected ? 'status-dot connected' : 'status-dot'} />
              {phase_label(client)}
            </div>
          </div>
        </nav>
        <main className="main" ref={main_ref}>
          {static_state && 'error' in static_state && (
            <ErrorBox message={`Static data unavailable: ${static_state.error}`} />
          )}
          {playing && view !== 'live' && (
            <div className="live-banner">
              Live game in progress
              <button type="button" className="link-button" onClick={() => go('live')}>
                Back to live game
              </button>
            </div>
          )}
          {open_error !== null && <ErrorBox message={open_error} />}
          <ErrorBoundary key={view}>
            <ViewOutlet view={view} staticData={static_state} />
          </ErrorBoundary>
        </main>
      </div>
    </FrameContext.Provider>
  );
}

// Settings and About show at once; Profile says it is loading until the
// static data is there; the other data views wait for it silently.
function ViewOutlet({ view, staticData }: { view: ViewKey; staticData: StaticState }) {
  const loaded = staticData !== null && 'sd' in staticData;
  if (view === 'settings' || view === 'about' || loaded) return <TabView view={view} />;
  if (view === 'profile' && staticData === null) return <Loading />;
  return null;
}
