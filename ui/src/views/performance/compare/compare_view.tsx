import { type FormEvent, useEffect, useRef, useState } from 'react';

import { api } from '../../../api/commands';
import { error_message } from '../../../api/error_message';
import type { CompareFriend, CompareView, JobProgress, PerfPlayer, StaticData } from '../../../api/types';
import { useFrame } from '../../../frame/frame_context';
import { useEvent } from '../../../frame/use_event';
import { JobBar } from '../../../shared/components/job_bar';
import { ErrorBox } from '../../../shared/components/status';
import { RIOT_ID_FORMAT, name_of, read_recent, read_riot_id, remember_recent } from './compare';
import { Comparison } from './comparison';

type Friends = { list: CompareFriend[] } | { error: string } | null;

// The signed-in player beside another one who opted in, over both players'
// last 100 ranked games.
export default function CompareView({ sd }: { sd: StaticData }) {
  const frame = useFrame();
  const platform = frame.settings?.platform || 'na1';
  const my_name = frame.settings?.gameName || 'You';

  const [text, setText] = useState('');
  const [finding, setFinding] = useState(false);
  const [recent, setRecent] = useState<PerfPlayer[]>(read_recent);
  const [friends, setFriends] = useState<Friends>(null);
  const [opt_in, setOptIn] = useState<boolean | null>(null);
  const [chosen, setChosen] = useState<PerfPlayer | null>(null);
  const [job, setJob] = useState<JobProgress | null>(null);
  const [view, setView] = useState<CompareView | null>(null);
  const [role, setRole] = useState<string | null>(null);
  const [champion, setChampion] = useState(0);
  const [error, setError] = useState<string | null>(null);

  const live = useRef(true);
  const chosen_ref = useRef<PerfPlayer | null>(null);
  // Only the newest compare_view question may set the view.
  const asked = useRef(0);

  const ask_view = (player: PerfPlayer, asked_role: string | null, asked_champion: number, start_when_missing: boolean) => {
    const round = ++asked.current;
    api.compareView(player.puuid, asked_role, asked_champion).then(
      (answer) => {
        if (!live.current || round !== asked.current || chosen_ref.current?.puuid !== player.puuid) return;
        if (answer.loaded) {
          setView(answer);
          if (asked_role === null) setRole(answer.role);
        } else if (start_when_missing) {
          start(player);
        }
      },
      (failure: unknown) => {
        if (live.current && round === asked.current) setError(error_message(failure));
      },
    );
  };

  const start = (player: PerfPlayer) => {
    api.startCompare(player).then(
      (answer) => {
        if (live.current && chosen_ref.current?.puuid === player.puuid) setJob(answer);
      },
      (failure: unknown) => {
        if (live.current && chosen_ref.current?.puuid === player.puuid) setError(error_message(failure));
      },
    );
  };

  useEvent('compare-update', (event) => {
    const player = chosen_ref.current;
    if (!player || event.puuid !== player.puuid) return;
    setJob(event);
    if (!event.running) {
      setRole(null);
      setChampion(0);
      ask_view(player, null, 0, false);
    }
  });

  useEffect(() => {
    live.current = true;
    api.compareFriends().then(
      (answer) => live.current && setFriends({ list: Array.isArray(answer?.friends) ? answer.friends : [] }),
      (failure: unknown) => live.current && setFriends({ error: error_message(failure) }),
    );
    api.compareOptIn(null).then(
      (answer) => live.current && setOptIn(answer?.on === true),
      () => {},
    );
    api.compareState().then(
      (answer) => {
        if (!live.current) return;
        setJob(answer);
        // Coming back while a comparison runs shows it again; its end loads the view.
        if (answer.running && answer.puuid !== '' && chosen_ref.current === null) {
          const known = read_recent().find((player) => player.puuid === answer.puuid);
          const player = known ?? { platform, puuid: answer.puuid, label: answer.label };
          chosen_ref.current = player;
          setChosen(player);
        }
      },
      () => {},
    );
    return () => {
      live.current = false;
    };
  // eslint-disable-next-line react-hooks/exhaustive-deps -- once, when the panel opens
  }, []);

  const choose = (player: PerfPlayer) => {
    chosen_ref.current = player;
    setChosen(player);
    setError(null);
    setView(null);
    setRole(null);
    setChampion(0);
    setRecent((list) => remember_recent(list, player));
    ask_view(player, null, 0, true);
  };

  const find = (riot_id: string) => {
    const parsed = read_riot_id(riot_id);
    if (!parsed) {
      setError(RIOT_ID_FORMAT);
      return;
    }
    const typed = riot_id.trim();
    setError(null);
    setFinding(true);
    api.lookup(typed, platform).then(
      (found) => {
        if (!live.current) return;
        setFinding(false);
        choose({ platform, puuid: found.puuid, label: `${found.gameName}#${found.tagLine}` });
      },
      (failure: unknown) => {
        if (!live.current) return;
        setFinding(false);
        const message = error_message(failure);
        setError(message === 'Not found.' ? `No player named ${typed} on this server.` : message);
      },
    );
  };

  const switch_opt_in = (on: boolean) => {
    const before = opt_in;
    setOptIn(on);
    api.compareOptIn(on).then(
      (answer) => live.current && setOptIn(answer?.on === true),
      (failure: unknown) => {
        if (!live.current) return;
        setOptIn(before);
        setError(error_message(failure));
      },
    );
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    find(text);
  };

  const running_here = chosen !== null && job !== null && job.running && job.puuid === chosen.puuid;
  const ended_here = chosen !== null && job !== null && !job.running && job.puuid === chosen.puuid;
  const shown_role = role ?? view?.role ?? '';
  const their_name = chosen ? name_of(chosen.label) : '';

  return (
    <div className="compare">
      <section className="panel compare-picker">
        <form onSubmit={submit}>
          <input
            type="text"
            value={text}
            placeholder="Riot ID (Name#TAG)"
            aria-label="Riot ID to compare with"
            onChange={(e) => setText(e.target.value)}
          />
          <button type="submit" disabled={finding}>
            {finding ? 'Finding…' : 'Compare'}
          </button>
        </form>
        {recent.length > 0 && (
          <div className="pills">
            <span className="muted small">Recent:</span>
            {recent.map((player) => (
              <button
                key={player.puuid}
                type="button"
                className={chosen?.puuid === player.puuid ? 'pill active' : 'pill'}
                aria-pressed={chosen?.puuid === player.puuid}
                onClick={() => choose(player)}
              >
                {player.label}
              </button>
            ))}
          </div>
        )}
        <div className="pills">
          <span className="muted small">Friends:</span>
          {friends && 'error' in friends && <span className="muted small">unavailable ({friends.error})</span>}
          {friends && 'list' in friends && friends.list.length === 0 && (
            <span className="muted small">No Tarnwick users have turned on Compare yet.</span>
          )}
          {friends &&
            'list' in friends &&
            friends.list.map((friend) => (
              <button
                key={friend.riotId}
                type="button"
                className="pill"
                title={`Discord: ${friend.discordName}`}
                onClick={() => find(friend.riotId)}
              >
                {friend.riotId} · {friend.discordName}
              </button>
            ))}
        </div>
        <label className="small">
          <input
            type="checkbox"
            checked={opt_in === true}
            disabled={opt_in === null}
            onChange={(e) => switch_opt_in(e.target.checked)}
          />{' '}
          Let other Tarnwick users find me in Compare
          <span className="muted"> (shares only your Riot ID and Discord name; off by default)</span>
        </label>
      </section>
      {error !== null && <ErrorBox message={error} />}
      {chosen && (
        <>
          <div className="panel-head">
            <h2>
              {my_name} vs. {chosen.label}
            </h2>
            <button type="button" className="end" disabled={running_here} onClick={() => start(chosen)}>
              {running_here ? 'Loading…' : 'Refresh'}
            </button>
          </div>
          {running_here && job && (
            <div className="perf-running">
              <div>{job.total > 0 ? `Loading games ${job.done} / ${job.total}` : "Finding both players' ranked games…"}</div>
              <JobBar done={job.done} total={job.total} label="Comparison progress" />
              <p className="muted small">
                Last 100 ranked games for each of you. Games you already have load instantly; new ones count against
                Riot's rate limit.
              </p>
            </div>
          )}
          {ended_here && job?.error && <ErrorBox message={job.error} />}
          {view && view.loaded && view.me && view.them && (
            <Comparison
              sd={sd}
              view={{ ...view, me: view.me, them: view.them }}
              role={shown_role}
              champion={champion}
              myName={my_name}
              theirName={their_name}
              onRole={(next) => {
                setRole(next);
                setChampion(0);
                ask_view(chosen, next, 0, false);
              }}
              onChampion={(next) => {
                setChampion(next);
                ask_view(chosen, shown_role, next, false);
              }}
            />
          )}
        </>
      )}
    </div>
  );
}
