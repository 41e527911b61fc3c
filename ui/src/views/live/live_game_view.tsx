import '../views.css';
import './live.css';

import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { ActiveGame, LiveStats, StaticData } from '../../api/types';
import { type FrameApi, useFrame } from '../../frame/frame_context';
import { MatchupTipsPanel } from '../../shared/build/matchup_tips_panel';
import { ErrorBox } from '../../shared/components/status';
import { game_duration, queue_name } from '../../shared/format';
import { STORAGE_KEYS, read_switch, write_switch } from '../../shared/storage';
import { GAME_PHASES, build_target, find_active_game, live_rows, my_row, team_kills, team_order, tips_inputs } from './live_game';
import { LiveTeam } from './live_teams';
import { StatTracker } from './stat_tracker';
import { YourBuild } from './your_build';

const FAST_MS = 5_000;
const SLOW_MS = 15_000;

// The spectator's view of the game, asked again while it is not visible yet.
function useActiveGame(platform: string, puuid: string) {
  const [game, setGame] = useState<ActiveGame | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let release: ((go: boolean) => void) | undefined;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- another player starts from nothing
    setGame(null);
    setError(null);
    const wait = (ms: number) =>
      new Promise<boolean>((resolve) => {
        release = resolve;
        timer = setTimeout(() => resolve(current), ms);
      });
    void find_active_game(() => api.activeGame(platform, puuid), wait).then((outcome) => {
      if (!current || !outcome) return;
      if ('game' in outcome) setGame(outcome.game);
      else if ('error' in outcome) setError(error_message(outcome.error));
    });
    return () => {
      current = false;
      clearTimeout(timer);
      release?.(false);
    };
  }, [platform, puuid]);
  return { game, error };
}

// The running game's own statistics, polled; a failed poll keeps the last.
function useLiveStats(fast: boolean): LiveStats | null {
  const [stats, setStats] = useState<LiveStats | null>(null);
  useEffect(() => {
    let current = true;
    const poll = () => {
      api.liveStats().then(
        (next) => current && setStats(next),
        () => undefined,
      );
    };
    poll();
    const timer = setInterval(poll, fast ? FAST_MS : SLOW_MS);
    return () => {
      current = false;
      clearInterval(timer);
    };
  }, [fast]);
  return stats;
}

function LiveScreen({ sd, frame, platform, puuid }: { sd: StaticData; frame: FrameApi; platform: string; puuid: string }) {
  const [fast, setFast] = useState(() => read_switch(STORAGE_KEYS.liveStats));
  const { game, error } = useActiveGame(platform, puuid);
  const stats = useLiveStats(fast);

  const rows = live_rows(sd, game, stats);
  const me = my_row(rows, puuid, stats);
  const [mine, theirs] = team_order(me);
  const report = me ? frame.buildReports.get(me.championId) : undefined;
  const target = build_target(report, me, game);
  const flip = (on: boolean) => {
    setFast(on);
    write_switch(STORAGE_KEYS.liveStats, on);
  };
  const team = (teamId: number) => rows.filter((row) => row.teamId === teamId);

  return (
    <div className="view live-game" data-view="live">
      <header className="live-head">
        <h2>
          <span className="live-dot" aria-hidden="true" /> Live game
        </h2>
        <span className="muted">{game ? queue_name(game.queueId) : (stats?.gameMode ?? '')}</span>
        {stats && <span className="live-clock">{game_duration(stats.gameTime)}</span>}
        <label>
          <input type="checkbox" checked={fast} onChange={(event) => flip(event.target.checked)} /> Faster live stats (every 5s instead of 15s)
        </label>
      </header>
      {error !== null && <ErrorBox message={error} />}
      {rows.length === 0 && <p className="muted">Waiting for the game to load…</p>}
      {me && me.championId > 0 && (
        <div className="live-panels">
          <StatTracker sd={sd} puuid={puuid} championId={me.championId} me={me.live} stats={stats} teamKills={team_kills(rows, me.teamId)} />
          <MatchupTipsPanel sd={sd} {...tips_inputs(rows, me, stats, report)} waitingText="Tips appear once the enemy team is known." />
        </div>
      )}
      {[mine, theirs].map((teamId) => (
        <LiveTeam key={teamId} sd={sd} rows={team(teamId)} mine={teamId === mine} me={me} platform={platform} fast={fast} onOpen={frame.openPlayer} />
      ))}
      {me && me.championId > 0 && (
        <YourBuild key={`${me.championId}:${target.lane}:${target.mode}`} sd={sd} championId={me.championId} lane={target.lane} mode={target.mode} />
      )}
    </div>
  );
}

// The Live Game tab: both teams with ranks and the live scoreboard, the stat
// tracker, live matchup tips and the build, while the player's game runs.
export default function LiveGameView() {
  const frame = useFrame();
  const sd = frame.staticData;
  if (!sd) return null;
  const puuid = frame.settings?.puuid ?? '';
  if (!GAME_PHASES.has(frame.client.phase) || puuid === '') {
    return (
      <div className="view narrow" data-view="live">
        <h2>Live game</h2>
        <p className="muted">No game in progress. This screen opens by itself when your game starts loading.</p>
      </div>
    );
  }
  const platform = frame.settings?.platform ?? 'na1';
  return <LiveScreen key={`${platform}:${puuid}`} sd={sd} frame={frame} platform={platform} puuid={puuid} />;
}
