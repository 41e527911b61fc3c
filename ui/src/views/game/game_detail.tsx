import { useEffect, useState } from 'react';

import { api } from '../../api/commands';
import { error_message } from '../../api/error_message';
import type { GameBench, GameDamage, GameView, StaticData } from '../../api/types';
import { type OpenGame, useFrame } from '../../frame/frame_context';
import { Artwork } from '../../shared/components/artwork';
import { ErrorBox } from '../../shared/components/status';
import { TabList } from '../../shared/components/tab_list';
import { game_duration, kda_ratio, queue_name, time_ago } from '../../shared/format';
import { image_url } from '../../shared/image_url';
import { position_label } from '../../shared/tables';
import { DamageSummary } from './damage_summary';
import { DamageTab } from './damage_tab';
import { GameScoreboard } from './game_scoreboard';
import { GameVexaPanel } from './game_vexa_panel';

export type DamageLoad = { state: 'loading' } | { state: 'error'; message: string } | { state: 'ready'; damage: GameDamage };

type TabKey = 'overview' | 'taken' | 'dealt';
const TABS: readonly { key: TabKey; label: string }[] = [
  { key: 'overview', label: 'Overview' },
  { key: 'taken', label: 'Damage taken' },
  { key: 'dealt', label: 'Damage dealt' },
];

interface GameDetailProps {
  sd: StaticData;
  target: OpenGame;
  game: GameView;
}

export function GameDetail({ sd, target, game }: GameDetailProps) {
  const frame = useFrame();
  const { summary } = game;
  const me = summary.participants.find((p) => p.puuid === target.puuid) ?? null;
  const [tab, setTab] = useState<TabKey>('overview');
  const [damage, setDamage] = useState<DamageLoad>({ state: 'loading' });
  const [damage_round, setDamageRound] = useState(0);
  const [bench, setBench] = useState<GameBench | null>(null);
  const remake = summary.remake;

  useEffect(() => {
    if (remake || !me) return;
    let current = true;
    // eslint-disable-next-line react-hooks/set-state-in-effect -- a retry shows loading again
    setDamage({ state: 'loading' });
    api.gameDamage(target.platform, target.puuid, target.matchId).then(
      (answer) => current && setDamage({ state: 'ready', damage: answer }),
      (failure: unknown) => current && setDamage({ state: 'error', message: error_message(failure) }),
    );
    return () => {
      current = false;
    };
  // eslint-disable-next-line react-hooks/exhaustive-deps -- asked again only on a retry; the detail is drawn afresh for every target
  }, [damage_round]);

  useEffect(() => {
    if (remake || !me || !me.position) return;
    let current = true;
    api.gameBench(target.platform, target.puuid, me.championId, me.position).then(
      (answer) => current && setBench(answer),
      () => {},
    );
    return () => {
      current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per game: the detail is drawn afresh for every target
  }, []);

  if (!me) return <ErrorBox message="This player isn't in this game." />;

  const champion = sd.champions[String(me.championId)]?.name ?? 'Champion';
  const position = position_label(me.position);
  const result = remake ? 'Remake' : me.win ? 'Victory' : 'Defeat';
  const tab_id = (key: TabKey) => `game-tab-${key}`;

  return (
    <div className="game-detail">
      <section className="game-banner">
        <Artwork className="game-banner-art" src={image_url.splash(sd, me.championId)} eager />
        <div className="game-banner-content">
          <div className={remake ? 'result remake' : me.win ? 'result win' : 'result loss'}>{result}</div>
          <h1>
            {champion}
            {position && ` · ${position}`}
          </h1>
          <div>
            {me.kills} / <span className="deaths">{me.deaths}</span> / {me.assists} ·{' '}
            {kda_ratio(me.kills, me.deaths, me.assists)} KDA
          </div>
          <div className="muted small">
            {[queue_name(summary.queueId), game_duration(summary.duration), time_ago(summary.created)].join(' · ')}
          </div>
        </div>
      </section>
      {!remake && <TabList label="Game" tabs={TABS} current={tab} idOf={tab_id} onChoose={setTab} />}
      <div role={remake ? undefined : 'tabpanel'} aria-labelledby={remake ? undefined : tab_id(tab)}>
        {tab === 'overview' && (
          <>
            <div className="game-overview">
              <GameVexaPanel
                sd={sd}
                game={game}
                player={me}
                bench={bench}
                owner={frame.identity?.puuid === target.puuid ? null : me.riotId.split('#')[0] || me.riotId}
              />
              {!remake && <DamageSummary sd={sd} damage={damage} onDetails={setTab} />}
            </div>
            <GameScoreboard
              sd={sd}
              game={game}
              target={target}
              elder={damage.state === 'ready' ? damage.damage.elder : null}
            />
          </>
        )}
        {tab !== 'overview' && (
          <DamageTab sd={sd} side={tab} damage={damage} onRetry={() => setDamageRound((n) => n + 1)} />
        )}
      </div>
    </div>
  );
}
